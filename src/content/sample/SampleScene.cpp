/*
 * Builds a single card with a title, a tap count and a button. A tap adds one to a number in the
 * platform's key-value store, then rewrites the label from the store, so the text follows the
 * stored count. The Counter behaviour sits on the canvas and needs its label set before its start
 * runs.
 */
#include "content/sample/SampleScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <string>

namespace content {
namespace {

class Counter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    void start() override { show(); }
    void tapped() {
        auto& store = platform::Services::store();
        // A read followed by a write: a stored 4 becomes 5, and show then reads that 5 back.
        store.writeInt("SampleTaps", store.readInt("SampleTaps") + 1);
        show();
    }

private:
    // Goes through label without a check, so the reference must be set and its text still exist.
    void show() { label->text = "Taps: " + std::to_string(platform::Services::store().readInt("SampleTaps")); }
};

engine::SceneObject& panel(engine::Scene& s, const char* name, engine::SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size, engine::Color color) {
    auto& o = s.create(name, parent);
    auto& r = o.add<engine::UiRect>();
    r.anchor(anchor);
    r.position = pos;
    r.size = size;
    auto& img = o.add<engine::Image>();
    img.color = color;
    img.cornerRadius = 18;
    return o;
}

} // namespace

void buildSampleScene(engine::Scene& s) {
    auto& canvas = s.create("Canvas");
    canvas.add<engine::UiRect>().stretch();
    auto& card = panel(s, "Card", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 320}, {0.12f, 0.16f, 0.24f, 0.95f});

    auto& title = s.create("Title", &card);
    // anchor hands back the rect, which lets the position be set in the same statement.
    title.add<engine::UiRect>().anchor({0.5f, 0.0f}).position = {0, 40};
    auto& titleText = title.add<engine::Text>();
    titleText.text = "Baypark";
    titleText.fontSize = 48;
    titleText.bold = true;

    auto& labelObj = s.create("Label", &card);
    labelObj.add<engine::UiRect>().anchor({0.5f, 0.45f});
    auto& label = labelObj.add<engine::Text>();
    label.fontSize = 32;

    auto& tap = panel(s, "Tap", &card, {0.5f, 1.0f}, {0, -40}, {240, 80}, {0.98f, 0.6f, 0.1f, 1});
    auto& tapText = s.create("Text", &tap);
    tapText.add<engine::UiRect>().stretch();
    tapText.add<engine::Text>().text = "TAP";

    auto& counter = canvas.add<Counter>();
    // Set right after the component is added, as start already writes to the label.
    counter.label = label;
    // The capture refers to the component itself, not to the local name, so it stays good after
    // this function returns for as long as the canvas keeps its Counter.
    tap.add<engine::Button>().onClick.push_back([&counter] { counter.tapped(); });
}

} // namespace content
