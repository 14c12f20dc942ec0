#pragma once
// A small scene that shows what the window draws: ground and a parking
// lot, boxes, cones, a bollard, a ball, a car built from parts, confetti,
// and an interface with a "Paint" button that recolours the two boxes
// sharing one material and counts its clicks in the label "Clicks: N".

namespace engine {
class Scene;
}

namespace engine::backend {

void buildDemoScene(engine::Scene& scene);

} // namespace engine::backend
