// The 3D world behind the menu: a parking lot at dusk with a turntable that
// carries one model per car, the menu camera and the car-selection camera.

#include "game/cameras/PinchZoom.h"
#include "game/cameras/RG1_camtouchscreen.h"
#include "content/cars/CarBody.h"
#include "content/menu/MenuBuild.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "game/menu/MainManager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::menu {
namespace {

using engine::MeshKind;

std::shared_ptr<engine::Material> material(const std::string& name, engine::Color c, float shine = 0.2f,
                                           bool unlit = false, const char* texture = "") {
    auto m = engine::Assets::material(name, c);
    if (m->name.empty()) m->name = name;
    m->shininess = shine;
    m->unlit = unlit;
    m->texture = texture;
    return m;
}

engine::SceneObject& mesh(engine::Scene& s, const std::string& name, engine::SceneObject* parent, MeshKind kind,
                          std::shared_ptr<engine::Material> m, glm::vec3 at, glm::vec3 size) {
    auto& o = s.create(name, parent);
    o.transform().localPosition = at;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    return o;
}

engine::SceneObject& camera(engine::Scene& s, const std::string& name, engine::SceneObject* parent, glm::vec3 eye,
                            glm::vec3 target, float fov) {
    auto& o = s.create(name, parent);
    o.transform().localPosition = eye;
    o.transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    auto& c = o.add<engine::Camera>();
    c.fieldOfView = fov;
    c.background = {0.16f, 0.22f, 0.38f, 1};
    return o;
}

// One turn every 16 s, in real time so it also turns while the game is paused.
void spin(engine::SceneObject& o) {
    auto& a = o.add<engine::Animator>();
    a.realTime = true;
    a.clip.name = "turn";
    a.clip.length = 16.0f;
    a.clip.loop = true;
    for (int k = 0; k <= 4; ++k) {
        const float deg = 90.0f * static_cast<float>(k);
        a.clip.rotation.push_back({a.clip.length * static_cast<float>(k) / 4.0f,
                                   glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0))});
    }
}

} // namespace

void buildShowroom(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& root = s.create("Showroom");

    const auto ground = material("menu.ground", {0.30f, 0.42f, 0.30f, 1}, 0.2f, false, "grass");
    const auto asphalt = material("menu.asphalt", {0.25f, 0.26f, 0.30f, 1}, 0.2f, false, "asphalt");
    const auto paint = material("menu.lines", {0.95f, 0.93f, 0.85f, 1}, 0.1f, true, "paint");
    const auto kerb = material("menu.kerb", {0.85f, 0.85f, 0.82f, 1}, 0.2f, false, "kerb");
    const auto deck = material("menu.deck", {0.18f, 0.20f, 0.26f, 1}, 0.6f);
    const auto rim = material("menu.deckrim", {1.0f, 0.58f, 0.12f, 1}, 0.3f, true);
    const auto cone = material("menu.cone", {1.0f, 0.42f, 0.08f, 1}, 0.2f, false, "cone");
    const auto pole = material("menu.pole", {0.55f, 0.57f, 0.62f, 1}, 0.5f);
    const auto lamp = material("menu.lamp", {1.0f, 0.93f, 0.70f, 1}, 0.9f, true);

    mesh(s, "Ground", &root, MeshKind::Plane, ground, {0, 0, 0}, {300, 1, 300}).get<engine::MeshRenderer>()->castsShadow =
        false;
    mesh(s, "Lot", &root, MeshKind::Plane, asphalt, {0, 0.01f, 0}, {40, 1, 30});
    for (int i = 0; i < 9; ++i) {
        const float x = -16.0f + 4.0f * static_cast<float>(i);
        if (std::abs(x) < 5) continue; // the turntable stands in the middle
        mesh(s, "BayLine" + std::to_string(i), &root, MeshKind::Plane, paint, {x, 0.02f, 8}, {0.15f, 1, 5.5f});
    }
    mesh(s, "Kerb", &root, MeshKind::Box, kerb, {0, 0.1f, 11}, {40, 0.2f, 0.4f});
    for (int i = 0; i < 4; ++i) {
        const float x = (i < 2 ? -7.5f : 7.5f) + (i % 2 ? 1.2f : 0.0f);
        mesh(s, "Cone" + std::to_string(i), &root, MeshKind::Cone, cone, {x, 0.4f, -1.5f + 0.8f * (i % 2)},
             {0.5f, 0.8f, 0.5f});
    }
    // The lamps stand to the right, behind the turntable: on the left they
    // would rise through the title in the menu camera's view.
    for (float x : {9.0f, 21.0f}) {
        auto& p = mesh(s, "LampPost", &root, MeshKind::Cylinder, pole, {x, 3.0f, 10}, {0.18f, 6.0f, 0.18f});
        mesh(s, "LampFoot", &p, MeshKind::Cylinder, pole, {0, -2.85f, 0}, {0.42f, 0.3f, 0.42f});
        mesh(s, "LampArm", &p, MeshKind::Box, pole, {0, 2.9f, -0.45f}, {0.1f, 0.1f, 0.9f});
        mesh(s, "LampHood", &p, MeshKind::Box, pole, {0, 2.92f, -0.95f}, {0.5f, 0.12f, 0.7f});
        mesh(s, "Lamp", &p, MeshKind::Box, lamp, {0, 2.84f, -0.95f}, {0.4f, 0.06f, 0.6f});
    }

    // A low skyline and trees past the field, to the right of the title:
    // hazy shapes, only to look at (no shadows).
    const auto farA = material("menu.farTownA", {0.50f, 0.56f, 0.68f, 1}, 0.05f);
    const auto farB = material("menu.farTownB", {0.60f, 0.62f, 0.70f, 1}, 0.05f);
    const auto farTrees = material("menu.farTrees", {0.20f, 0.38f, 0.24f, 1}, 0.05f);
    for (int i = 0; i < 14; ++i) {
        const int k = (i * 37 + 11) % 17;
        const float x = 50.0f + static_cast<float>(i) * 18.0f, z = 170.0f + static_cast<float>(k % 5) * 10.0f;
        const float h = 6.0f + static_cast<float>(k) * 1.0f, w = 12.0f + static_cast<float>(k % 4) * 3.0f;
        mesh(s, "FarBlock", &root, MeshKind::Box, i % 2 ? farA : farB, {x, h * 0.5f, z}, {w, h, w * 0.8f})
            .get<engine::MeshRenderer>()
            ->castsShadow = false;
        mesh(s, "FarTree", &root, MeshKind::Sphere, farTrees, {x + 8.0f, 4.0f, z - 20.0f}, {8, 8, 8})
            .get<engine::MeshRenderer>()
            ->castsShadow = false;
    }

    // The turntable shows with the main menu and car selection only.
    auto& turntable = s.create("Turntable", &root);
    mesh(s, "Deck", &turntable, MeshKind::Cylinder, deck, {0, 0.08f, 0}, {6.4f, 0.16f, 6.4f});
    mesh(s, "DeckRim", &turntable, MeshKind::Cylinder, rim, {0, 0.05f, 0}, {6.7f, 0.1f, 6.7f});
    auto& spinner = s.create("Spinner", &turntable);
    spinner.transform().localPosition = {0, 0.16f, 0};
    spin(spinner);
    for (const CarInfo& car : b.cars.cars()) {
        auto& model = s.create("Car" + std::to_string(car.index), &spinner);
        buildCarBody(s, model, car);
        model.setActive(false);
        b.manager.playerCars.push_back(model);
        b.manager.carPrice.push_back(car.price);
        b.manager.carOffered.push_back(car.offered);
    }
    b.manager.CarSelectionObjs.push_back(nullptr); // [0], the screen, set with it
    b.manager.CarSelectionObjs.push_back(turntable);

    // Menu camera: wide, the car to the right of the menu buttons. Car
    // selection: closer, the car to the right of its stats card.
    b.manager.main_cam = camera(s, "MainCamera", &root, {-5.5f, 4.2f, -10.5f}, {-2.2f, 0.9f, 0.0f}, 50);
    // Car selection: an orbit camera around the car on the turntable; a drag
    // over the screen turns it, two fingers zoom.
    auto& orbitTarget = s.create("OrbitTarget", &root);
    orbitTarget.transform().localPosition = {0, 0.8f, 0};
    // Far enough back that on a 4:3 screen the car clears the stats card,
    // which shrinks there (CarSelectionScreen).
    const glm::vec3 eye{-6.0f, 3.8f, -9.9f};
    auto& carCam = camera(s, "CarSelectionCamera", &root, eye, orbitTarget.transform().localPosition, 45);
    carCam.get<engine::Camera>()->depth = 1;
    auto& orbit = carCam.add<game::RG1_camtouchscreen>();
    orbit.target = orbitTarget;
    orbit.distance = glm::length(eye - orbitTarget.transform().localPosition);
    orbit.xSpeed = 250;
    orbit.ySpeed = 120;
    orbit.yMinLimit = 5;  // never under the deck
    orbit.yMaxLimit = 60;
    carCam.add<game::PinchZoom>();
    carCam.setActive(false);
    b.manager.Car_sel_cam = carCam;
}

} // namespace content::menu
