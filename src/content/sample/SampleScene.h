#pragma once

namespace engine {
class Scene;
}

namespace content {

// A one-screen scene with a counter button, for the runner's sample
// scenario and for trying the engine out: each tap adds one to the label and
// to the stored key "SampleTaps".
void buildSampleScene(engine::Scene& scene);

} // namespace content
