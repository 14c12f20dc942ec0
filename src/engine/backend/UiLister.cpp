/*
 * Turns interface elements into JSON, one object a line, and writes them to a stream when they
 * change. Both the comparison in update() and the printed lines come from describeOne(), so a new
 * field there also counts as a change. The frame number is added afterwards, in describe().
 * Between calls the lister remembers only the last printed set and its time.
 */
#include "engine/backend/UiLister.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::backend {
namespace {

// Depth first: the object's own enabled text wins, then the first one found down its active
// children. An inactive child hides its whole subtree; null means there is no such text.
const Text* firstText(const SceneObject& o) {
    if (const auto* t = o.get<Text>(); t && t->enabled() && o.activeSelf()) return t;
    for (const SceneObject* child : o.children())
        if (child->activeSelf())
            if (const Text* t = firstText(*child)) return t;
    return nullptr;
}

nlohmann::json describeOne(const UiElement& e, float ppu) {
    const SceneObject& o = *e.object;
    nlohmann::json j;
    j["ui"] = o.path();
    j["name"] = o.name();
    // Edges are rounded, not sizes, so elements that share an edge also share it in pixels. With
    // ppu 1, x 10.3 and w 10.3 give edges 10 and 21, so w is 11, where rounding the width alone
    // would give 10.
    const float x0 = std::round(e.rect.x * ppu), y0 = std::round(e.rect.y * ppu);
    const float x1 = std::round((e.rect.x + e.rect.w) * ppu), y1 = std::round((e.rect.y + e.rect.h) * ppu);
    j["x"] = static_cast<int>(x0);
    j["y"] = static_cast<int>(y0);
    j["w"] = static_cast<int>(x1 - x0);
    j["h"] = static_cast<int>(y1 - y0);
    nlohmann::json kinds = nlohmann::json::array();
    const auto* button = o.get<Button>();
    const auto* slider = o.get<Slider>();
    if (const auto* i = o.get<Image>(); i && i->enabled()) {
        kinds.push_back("Image");
        if (!i->symbol.empty()) j["symbol"] = i->symbol;
    }
    if (const auto* t = o.get<Text>(); t && t->enabled()) {
        kinds.push_back("Text");
        j["text"] = t->text;
    }
    if (button && button->enabled()) {
        kinds.push_back("Button");
        j["interactable"] = button->interactable;
        if (UiFocus::visible() && UiFocus::focused() == &o) j["focused"] = true;
        if (const Text* t = firstText(o)) j["label"] = t->text;
    }
    if (slider && slider->enabled()) {
        kinds.push_back("Slider");
        j["interactable"] = slider->interactable;
        j["value"] = slider->value();
    }
    if (const auto* p = o.get<PointerArea>(); p && p->enabled()) kinds.push_back("PointerArea");
    j["kinds"] = kinds;
    if (button || slider || o.get<PointerArea>()) {
        // Where it takes touches, which may reach past where it is drawn.
        const Rect t = Ui::touchRect(o, e.rect);
        j["touch"] = {{"x", static_cast<int>(std::round(t.x * ppu))}, {"y", static_cast<int>(std::round(t.y * ppu))},
                      {"w", static_cast<int>(std::round(t.w * ppu))}, {"h", static_cast<int>(std::round(t.h * ppu))}};
    }
    // Left out for practically opaque elements; otherwise kept to two decimals, so 0.456 becomes
    // 0.46.
    if (e.alpha < 0.999f) j["alpha"] = std::round(e.alpha * 100.0f) / 100.0f;
    return j;
}

} // namespace

std::vector<std::string> UiLister::describe(const std::vector<UiElement>& elements, float ppu, std::uint64_t frame) {
    std::vector<std::string> lines;
    lines.reserve(elements.size());
    for (const UiElement& e : elements) {
        nlohmann::json j = describeOne(e, ppu);
        j["frame"] = frame;
        // Indent -1 keeps the object on one line. Invalid UTF-8 in a name or text is replaced,
        // where the default handler would throw.
        lines.push_back(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return lines;
}

bool UiLister::update(std::ostream& out, const std::vector<UiElement>& elements, float ppu, std::uint64_t frame,
                      double realSeconds) {
    // A change that comes too early is delayed, not lost, because last_ stays as it was: after a
    // print at 10.0 s, a change at 10.1 s is printed by a call at 10.25 s if it still holds.
    if (realSeconds - lastPrint_ < 0.25) return false;
    // Compare without the frame number, which always differs.
    std::string key;
    for (const UiElement& e : elements) key += describeOne(e, ppu).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (key == last_) return false;
    last_ = std::move(key);
    lastPrint_ = realSeconds;
    for (const std::string& line : describe(elements, ppu, frame)) out << line << '\n';
    // std::endl flushes, so a program reading through a pipe gets the finished set at once.
    out << nlohmann::json{{"uiFrame", frame}, {"count", elements.size()}}.dump() << std::endl;
    return true;
}

void UiLister::toast(std::ostream& out, const std::string& text) {
    out << nlohmann::json{{"toast", text}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

} // namespace engine::backend
