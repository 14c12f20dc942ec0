// Cross-promotion areas: the four promoted titles, one panel each.

#include "content/boot/FrontEndSettings.h"
#include "content/menu/MenuBuild.h"
#include "content/ui/PromotedTitles.h"
#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/CustomAdsManager.h"


namespace content::menu {

using namespace content::ui;


// Builds a 330 by 96 group under the given parent and fills it with one card per promoted title,
// all stacked on the same centre spot. Each card starts inactive and is appended to panels in the
// order promotedTitles gives, so code holding that list can show one at a time. A tap on a card
// runs that title's own member function on the promotions manager.
engine::SceneObject& buildPromoArea(MenuBuild& b, const std::string& name, engine::SceneObject* parent,
                                    glm::vec2 anchor, glm::vec2 position,
                                    engine::RefList<engine::SceneObject>& panels) {
    engine::Scene& s = b.scene;
    auto& area = group(s, name, parent, {anchor, position, {330, 96}});
    game::CustomAdsManager* rotator = &b.promotions;
    int i = 0;
    for (const PromotedTitle& t : promotedTitles(frontEndSettings())) {
        auto& panel = card(s, "Promo" + std::to_string(++i), &area, {{0.5f, 0.5f}, {0, 0}, {330, 96}}, palette::card,
                           20);
        panel.get<engine::Image>()->outline = {t.colour.r, t.colour.g, t.colour.b, 0.9f};
        auto& icon = card(s, "Icon", &panel, {{0, 0.5f}, {14, 0}, {68, 68}}, t.colour, 16);
        picture(s, "Picture", &icon, {{0.5f, 0.5f}, {0, 0}, {44, 44}}, t.symbol);
        auto& title = label(s, "Name", &panel, {{0, 0.5f}, {96, -18}, {180, 30}}, t.name, 24, palette::white, true);
        title.align = engine::TextAlign::Left;
        auto& line = label(s, "Line", &panel, {{0, 0.5f}, {96, 12}, {180, 24}}, t.line, 17, palette::muted);
        line.align = engine::TextAlign::Left;
        auto& get = card(s, "Get", &panel, {{1, 0.5f}, {-10, 0}, {36, 36}}, palette::green, 18);
        picture(s, "Arrow", &get, {{0.5f, 0.5f}, {0, 0}, {22, 22}}, "arrow-right");
        // Copied so that the click handler holds the member pointer itself and does not lean on t,
        // which goes out of scope with each pass. The manager is held by plain pointer and must
        // outlive the button.
        const auto open = t.open;
        auto& tap = panel.add<engine::Button>();
        tap.onClick.push_back([rotator, open] { (rotator->*open)(); });
        tap.advert = true;
        panel.setActive(false);
        panels.push_back(panel);
    }
    return area;
}

} // namespace content::menu
