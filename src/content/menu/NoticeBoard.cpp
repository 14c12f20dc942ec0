#include "content/menu/NoticeBoard.h"

#include "content/menu/MenuButton.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace content::menu {

NoticeBoard::NoticeBoard() {
    answerAs("NoticeBoard");
    answer("dismiss", [this] { dismiss(); });
}

void NoticeBoard::start() {
    const auto& notices = engine::Notices::all();
    if (notices.empty()) return;
    std::string all;
    // A blank line goes between notices but not before the first, as the text is still empty then.
    for (const auto& n : notices) all += (all.empty() ? "" : "\n\n") + n;
    text->text = all;
    // The shade may be unset; card and text are used unchecked, so they must be set before start
    // runs.
    if (shade) shade->setActive(true);
    card->setActive(true);
}

void NoticeBoard::dismiss() {
    if (shade) shade->setActive(false);
    card->setActive(false);
    engine::Notices::clear();
}

void buildNoticeBoard(engine::Scene& s, engine::SceneObject& canvas) {
    // Over the whole menu until OK: what it covers cannot be touched, and
    // the shade shows that. Room for three or four notices of two lines
    // each (broken files come in groups).
    auto& root = ui::fill(s, "NoticeBoard", &canvas);
    auto& shade = ui::shade(s, "Shade", &root);
    auto& card = ui::panel(s, "Card", &root, {{0.5f, 1.0f}, {0, -24}, {940, 350}}, ui::palette::card, 22);
    card.get<engine::Image>()->outline = ui::palette::gold;
    ui::label(s, "Title", &card, {{0, 0}, {36, 22}, {500, 40}}, "Please note", 26, ui::palette::gold, true)
        .align = engine::TextAlign::Left;
    auto& text = ui::label(s, "Text", &card, {{0.5f, 0}, {0, 70}, {870, 196}}, "", 18, ui::palette::white);
    text.align = engine::TextAlign::Left;
    auto& board = root.add<NoticeBoard>();
    board.card = card;
    board.shade = shade;
    board.text = text;
    engine::Ref<NoticeBoard> ref(board);
    ui::asBack(button(s, "Ok", &card, {{1, 1}, {-24, -18}, {150, 56}}, ui::palette::green, "OK", "", [ref] { ref->dismiss(); }, 18, 24));
    shade.setActive(false);
    card.setActive(false); // the board itself stays awake to look at the notices
}

} // namespace content::menu
