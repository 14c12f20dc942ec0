/*
 * Builds a full-screen card and a separate watch that shows it while the screen is higher than
 * wide. On waking and on each update the watch compares the screen's sides, switches the card if
 * needed and tells the engine whether the screen is playable.
 */
#include "content/ui/TurnPhoneCard.h"

#include "content/ui/UiKit.h"
#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

namespace {
constexpr int kOverEverything = 1000;
}

void TurnPhoneWatch::check() {
    const engine::Rect screen = engine::Ui::screen();
    // A square screen counts as sideways, so the game stays playable on it.
    const bool upright = screen.w < screen.h;
    // Set only on a change; the engine below is told every time, even if the card is gone.
    if (auto* c = card.tryGet(); c && c->activeSelf() != upright) c->setActive(upright);
    engine::Engine::current().setScreenPlayable(!upright);
}

void buildTurnPhoneCard(engine::Scene& s) {
    auto& card = s.create("TurnPhoneCard");
    auto& r = card.add<engine::UiRect>();
    r.stretch();
    r.sortOrder = kOverEverything;
    auto& shadeImage = card.add<engine::Image>();
    shadeImage.color = {0.05f, 0.07f, 0.12f, 0.94f};
    shadeImage.raycastTarget = true; // nothing under it takes a touch
    // Centred and sized in units of the short side, which is the width here.
    auto& body = group(s, "Body", &card, {{0.5f, 0.5f}, {0, 0}, {300, 420}});
    auto& phone = panel(s, "Phone", &body, {{0.5f, 0}, {0, 20}, {110, 180}}, palette::cardLight, 20);
    picture(s, "Turn", &phone, {{0.5f, 0.5f}, {0, 0}, {70, 70}}, "arrow-right", palette::orange);
    label(s, "Title", &body, {{0.5f, 0}, {0, 230}, {300, 50}}, "Turn your phone", 34, palette::white, true);
    label(s, "Text", &body, {{0.5f, 0}, {0, 290}, {300, 80}}, "Baypark plays sideways. The game waits for you.", 22,
          palette::muted);
    card.setActive(false);

    // The watch has its own root because the card starts inactive: placed on the card, it would
    // not be updated and could never show it.
    auto& watch = s.create("TurnPhoneWatch");
    watch.add<TurnPhoneWatch>().card = card;
}

} // namespace content::ui
