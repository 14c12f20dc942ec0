#include "content/ui/ClearOfAds.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace content::ui {
namespace {

// House ads draw in overlays above every scene (their roots' sort order).
constexpr int kAdLayers = 1000;

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A promotion or an ad's button, or an ad the house-ad overlays show (a
// banner, a full-screen break).
bool isAd(const engine::SceneObject& o) {
    if (const auto* b = o.get<engine::Button>(); b && b->advert) return true;
    const engine::SceneObject* overlay = o.parent();
    if (!overlay || overlay->parent()) return false;
    const auto* r = overlay->get<engine::UiRect>();
    return r && r->sortOrder >= kAdLayers;
}

} // namespace

void ClearOfAds::apply() {
    auto* rect = object().get<engine::UiRect>();
    if (!rect || places_.empty()) return;
    std::vector<engine::Rect> ads;
    for (const auto& e : engine::Ui::shownElements())
        if (e.alpha > 0.01f && isAd(*e.object)) ads.push_back(e.rect);
    const Place* chosen = &places_.front();
    for (const Place& p : places_) {
        rect->anchor(p.anchor);
        rect->position = p.position;
        rect->size = p.size;
        const engine::Rect at = engine::Ui::rectOf(object());
        bool clear = true;
        for (const auto& a : ads) clear = clear && !overlaps(at, a);
        if (clear) {
            chosen = &p;
            break;
        }
    }
    rect->anchor(chosen->anchor);
    rect->position = chosen->position;
    rect->size = chosen->size;
}

} // namespace content::ui
