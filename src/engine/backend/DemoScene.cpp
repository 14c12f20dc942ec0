/*
 * Fills a scene with a parking lot in 3D and an interface over it, all from code. Small helpers
 * create an object, attach its component and return a reference for further settings; buildWorld
 * and buildInterface call them with fixed numbers. The two halves meet in one place: the click
 * handler of the "Paint" button looks up the material "demo.paint" by name and changes its colour,
 * so that name must stay the same in both. After building, only the spinner and that handler run
 * code from here.
 */
#include "engine/backend/DemoScene.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine::backend {
namespace {

// Turns its object about the vertical axis: something moves every frame.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 30.0f;
    void update() override {
        const float a = glm::radians(degreesPerSecond * static_cast<float>(Time::deltaTime()));
        // The new turn is multiplied from the left, so it goes about the parent's vertical axis
        // even if the object itself is tilted. At 30 degrees per second a frame of 0.5 s turns it
        // by 15 degrees, whatever the frame rate.
        transform().localRotation = glm::angleAxis(a, glm::vec3(0, 1, 0)) * transform().localRotation;
    }
};

// The position is relative to the parent. The size goes to the renderer and not into the
// transform, so parts hung under a mesh are given their own full sizes.
SceneObject& mesh(Scene& scene, const std::string& name, MeshKind kind, const std::shared_ptr<Material>& material,
                  glm::vec3 position, glm::vec3 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene.create(name, parent);
    o.transform().localPosition = position;
    auto& r = o.add<MeshRenderer>(kind, material);
    r.size = size;
    return o;
}

// Places an object by an anchor, given as a fraction of the parent, and an offset from it. y runs
// downwards: {0, 0} is the top left and {0, 1} the bottom left, where a negative y offset moves
// up.
UiRect& uiRect(SceneObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& r = o.add<UiRect>();
    r.anchor(anchor);
    r.position = position;
    r.size = size;
    return r;
}

// The text gets a rectangle stretched over its parent, so it follows the parent's size and needs
// no position of its own.
Text& label(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
            bool bold = false) {
    SceneObject& o = scene.create(name, &parent);
    o.add<UiRect>().stretch();
    auto& t = o.add<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    return t;
}

void buildWorld(Scene& scene) {
    const auto grass = Assets::material("demo.grass", Color{0.47f, 0.66f, 0.38f, 1});
    const auto asphalt = Assets::material("demo.asphalt", Color{0.36f, 0.37f, 0.40f, 1});
    const auto lines = Assets::material("demo.lines", Color{0.95f, 0.95f, 0.92f, 1});
    lines->unlit = true;
    const auto bay = Assets::material("demo.bay", Color{0.30f, 0.80f, 0.45f, 0.55f});
    bay->unlit = true;
    const auto paint = Assets::material("demo.paint", Color{1.0f, 0.55f, 0.15f, 1});
    const auto container = Assets::material("demo.container", Color{0.20f, 0.45f, 0.75f, 1});
    const auto cone = Assets::material("demo.cone", Color{1.0f, 0.42f, 0.08f, 1});
    const auto white = Assets::material("demo.white", Color{0.96f, 0.96f, 0.96f, 1});
    const auto bollard = Assets::material("demo.bollard", Color{0.98f, 0.80f, 0.15f, 1});
    const auto ball = Assets::material("demo.ball", Color{0.90f, 0.20f, 0.30f, 1});
    ball->shininess = 0.7f;

    mesh(scene, "Ground", MeshKind::Plane, grass, {0, 0, 0}, {400, 1, 400}).get<MeshRenderer>()->castsShadow = false;
    mesh(scene, "Lot", MeshKind::Plane, asphalt, {0, 0.01f, 6}, {22, 1, 34});
    // The lines stand at x = -8, -4, 0, 4 and 8. The bay below is centred at 2 and 3.6 wide, so it
    // covers 0.2 to 3.8, between the lines at 0 and 4.
    for (int i = 0; i < 5; ++i)
        mesh(scene, "Line" + std::to_string(i), MeshKind::Plane, lines, {-8.0f + 4.0f * i, 0.02f, 16}, {0.15f, 1, 5.5f});
    mesh(scene, "Bay", MeshKind::Plane, bay, {2, 0.025f, 16}, {3.6f, 1, 5.2f});

    // The two boxes that share the paint the button changes.
    mesh(scene, "PaintedBoxA", MeshKind::Box, paint, {-6, 1, 8}, {2, 2, 2});
    // Solid shapes are raised by half their height to stand on the ground: 0.75 for this box of
    // 1.5, 1.3 for the container of 2.6.
    auto& b = mesh(scene, "PaintedBoxB", MeshKind::Box, paint, {6.5f, 0.75f, 4}, {1.5f, 1.5f, 1.5f});
    b.add<Spinner>();
    mesh(scene, "Container", MeshKind::Box, container, {-9, 1.3f, 20}, {2.6f, 2.6f, 6.0f});

    for (int i = 0; i < 4; ++i) {
        // x runs -2.5, -0.9, 0.7, 2.3 while z alternates between 0.5 and 1.3, which gives a zigzag
        // row.
        const glm::vec3 at{-2.5f + 1.6f * i, 0, 0.5f + 0.8f * (i % 2)};
        SceneObject& c = mesh(scene, "Cone" + std::to_string(i), MeshKind::Cone, cone, at + glm::vec3(0, 0.4f, 0), {0.5f, 0.8f, 0.5f});
        mesh(scene, "Stripe", MeshKind::Cylinder, white, {0, 0.02f, 0}, {0.33f, 0.12f, 0.33f}, &c);
        // Measured from the middle of the cone, which is 0.4 up, so the base plate ends at 0.4 -
        // 0.38 = 0.02 above the ground.
        mesh(scene, "Base", MeshKind::Box, cone, {0, -0.38f, 0}, {0.62f, 0.05f, 0.62f}, &c);
    }
    mesh(scene, "Bollard", MeshKind::Cylinder, bollard, {4.5f, 0.6f, 9}, {0.5f, 1.2f, 0.5f});
    mesh(scene, "Ball", MeshKind::Sphere, ball, {-4.5f, 0.5f, 2}, {1, 1, 1});

    // A car from parts: body, cabin, lights and four wheels. It faces +Z.
    const auto body = Assets::material("demo.car", Color{0.85f, 0.12f, 0.15f, 1});
    body->shininess = 0.6f;
    const auto glass = Assets::material("demo.glass", Color{0.15f, 0.20f, 0.28f, 1});
    glass->shininess = 0.9f;
    const auto tyre = Assets::material("demo.tyre", Color{0.12f, 0.12f, 0.13f, 1});
    const auto headlight = Assets::material("demo.headlight", Color{1.0f, 0.97f, 0.80f, 1});
    headlight->unlit = true;
    const auto taillight = Assets::material("demo.taillight", Color{0.90f, 0.08f, 0.08f, 1});
    taillight->unlit = true;
    SceneObject& car = scene.create("Car");
    car.transform().localPosition = {1.5f, 0, 6};
    // The parts below are children placed in the car's own space, so this position and turn carry
    // all of them along.
    car.transform().setLocalEulerDegrees({0, -20, 0});
    mesh(scene, "Body", MeshKind::Box, body, {0, 0.62f, 0}, {1.8f, 0.6f, 4.0f}, &car);
    mesh(scene, "Cabin", MeshKind::Box, glass, {0, 1.18f, -0.25f}, {1.55f, 0.55f, 2.0f}, &car);
    mesh(scene, "Roof", MeshKind::Box, body, {0, 1.47f, -0.25f}, {1.6f, 0.06f, 1.9f}, &car);
    for (float x : {-0.55f, 0.55f}) {
        // The body is 4 long, so its ends are at z = 2 and -2. The lights are centred on those
        // faces and half of their 0.04 depth, 0.02, sticks out.
        mesh(scene, "Headlight", MeshKind::Box, headlight, {x, 0.7f, 2.0f}, {0.4f, 0.14f, 0.04f}, &car);
        mesh(scene, "Taillight", MeshKind::Box, taillight, {x, 0.72f, -2.0f}, {0.4f, 0.12f, 0.04f}, &car);
    }
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            // Half of the 0.72 diameter is 0.36, so the tyres just touch the ground.
            SceneObject& w = mesh(scene, "Wheel", MeshKind::Wheel, tyre, {x, 0.36f, z}, {0.3f, 0.72f, 0.72f}, &car);
            if (x < 0) w.transform().setLocalEulerDegrees({0, 180, 0}); // rim outwards on both sides
        }

    SceneObject& confetti = scene.create("Confetti");
    // Same x and z as the bay, so the confetti starts over its centre.
    confetti.transform().localPosition = {2, 0.3f, 16};
    auto& fx = confetti.add<ParticleEffect>();
    fx.burst = 40;
    fx.ratePerSecond = 30;
    fx.duration = 1e9f;
    fx.speed = 7;
    fx.spread = 0.5f;
    fx.size = 0.18f;
    fx.lifetime = 1.6f;
    fx.playOnAwake = true;

    SceneObject& cam = scene.create("Main Camera");
    const glm::vec3 eye{7.5f, 6.5f, -9.0f}, target{0.5f, 0.5f, 7.0f};
    cam.transform().localPosition = eye;
    // The left-handed form points local +Z along the view direction, matching the car's forward
    // axis. The direction must have length 1 and must not be parallel to the up vector.
    cam.transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    auto& camera = cam.add<Camera>();
    camera.fieldOfView = 55;
}

void buildInterface(Scene& scene) {
    SceneObject& canvas = scene.create("Canvas");
    // Covers the whole screen, so the anchors of its children refer to the screen's corners.
    canvas.add<UiRect>().stretch();

    SceneObject& title = scene.create("Title", &canvas);
    uiRect(title, {0, 0}, {32, 24}, {520, 56});
    auto& titleText = title.add<Text>();
    titleText.text = "Baypark demo";
    titleText.fontSize = 44;
    titleText.bold = true;
    titleText.align = TextAlign::Left;

    SceneObject& clicks = scene.create("Clicks", &canvas);
    uiRect(clicks, {0, 0}, {32, 84}, {400, 40});
    auto& clicksText = clicks.add<Text>();
    clicksText.text = "Clicks: 0";
    clicksText.fontSize = 28;
    clicksText.align = TextAlign::Left;

    // The paint button, bottom left.
    SceneObject& paint = scene.create("Paint", &canvas);
    uiRect(paint, {0, 1}, {40, -40}, {240, 90});
    auto& paintImage = paint.add<Image>();
    paintImage.color = {0.16f, 0.62f, 0.30f, 1};
    paintImage.cornerRadius = 22;
    paintImage.outline = {1, 1, 1, 0.9f};
    // label is called for the object it creates; the cast below only keeps the compiler from
    // warning about an unused variable.
    auto& paintText = label(scene, paint, "Label", "Paint", 38, true);
    (void)paintText;
    auto& button = paint.add<Button>();
    // Shared ownership keeps the count alive after this function returns, and copies of the
    // handler would still count together. The label is captured by reference instead, so it must
    // live as long as the button can be clicked.
    auto counter = std::make_shared<int>(0);
    button.onClick.push_back([counter, &clicksText] {
        static const std::array<Color, 5> palette{{
            {0.20f, 0.55f, 0.95f, 1}, {0.95f, 0.25f, 0.55f, 1}, {0.55f, 0.85f, 0.25f, 1}, {0.60f, 0.35f, 0.90f, 1}, {1.0f, 0.55f, 0.15f, 1},
        }};
        ++*counter;
        // The count is already raised, hence the - 1: the first click takes entry 0 and the sixth
        // starts over with it. The last entry equals the colour buildWorld gave the paint, so five
        // clicks lead back to the start. Changing the shared material recolours both boxes at
        // once.
        Assets::material("demo.paint")->color = palette[static_cast<std::size_t>(*counter - 1) % palette.size()];
        clicksText.text = "Clicks: " + std::to_string(*counter);
        Log::info("demo: Paint clicked (" + std::to_string(*counter) + ")");
    });

    SceneObject& locked = scene.create("Locked", &canvas);
    uiRect(locked, {0, 1}, {300, -40}, {200, 90});
    auto& lockedImage = locked.add<Image>();
    lockedImage.color = {0.95f, 0.55f, 0.10f, 1};
    lockedImage.cornerRadius = 22;
    label(scene, locked, "Label", "Locked", 34, true);
    locked.add<Button>().interactable = false;

    // Every drawn symbol, in a strip along the top right.
    static const char* symbols[] = {"hand",  "lock",   "star",  "star-empty", "arrow-left", "arrow-right", "arrow-up",
                                    "arrow-down", "pause", "gear", "camera", "check", "coin", "music",
                                    "sfx",   "wheel", "pedal", "close", "play", "music-off"};
    SceneObject& strip = scene.create("Symbols", &canvas);
    uiRect(strip, {1, 0}, {-24, 24}, {580, 136});
    auto& stripImage = strip.add<Image>();
    stripImage.color = {0, 0, 0, 0.35f};
    stripImage.cornerRadius = 16;
    // The bound must match the number of names in the table above.
    for (int i = 0; i < 20; ++i) {
        SceneObject& s = scene.create(symbols[i], &strip);
        // Ten symbols to a row: i = 13 is column 3 of row 1, at {187, 76}. The last column ends at
        // 517 + 44 = 561 and the second row at 120, inside the strip of 580 by 136.
        uiRect(s, {0, 0}, {22.0f + 55.0f * static_cast<float>(i % 10), 16.0f + 60.0f * static_cast<float>(i / 10)}, {44, 44});
        auto& image = s.add<Image>();
        image.symbol = symbols[i];
        // rfind with position 0 tests for a prefix, so "star" and "star-empty" both turn gold
        // along with the coin.
        image.color = std::string(symbols[i]) == "coin" || std::string(symbols[i]).rfind("star", 0) == 0
                          ? Color{1.0f, 0.80f, 0.15f, 1}
                          : Color{1, 1, 1, 1};
    }

    // A gear selector: reverse, neutral, drive from bottom to top.
    SceneObject& gear = scene.create("Gear", &canvas);
    uiRect(gear, {1, 1}, {-60, -40}, {90, 300});
    auto& slider = gear.add<Slider>();
    slider.vertical = true;
    slider.wholeNumbers = true;
    slider.minValue = 0;
    slider.maxValue = 2;
    // Starts in neutral: the values 0, 1 and 2 match the order of the letters below.
    slider.setValueWithoutNotify(1);
    const char* gears[] = {"R", "N", "D"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& g = scene.create(std::string("Gear") + gears[i], &canvas);
        // The offsets are -44.75, -170 and -295.25, so R is lowest. The middle letter is centred
        // at 170 + 20 = 190 above the bottom edge, like the slider at 40 + 150.
        uiRect(g, {1, 1}, {-158, -44.75f - static_cast<float>(i) * 125.25f}, {40, 40}); // beside its notch
        auto& t = g.add<Text>();
        t.text = gears[i];
        t.fontSize = 30;
        t.bold = true;
    }
}

} // namespace

// Only adds to the scene and clears nothing, so calling it twice would ask for a second camera and
// canvas.
void buildDemoScene(Scene& scene) {
    buildWorld(scene);
    buildInterface(scene);
}

} // namespace engine::backend
