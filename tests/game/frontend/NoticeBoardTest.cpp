/*
 * Posts notices, builds the notice board on a bare canvas and checks what its card shows. The
 * pending notices live in engine::Notices, outside the scene, so they outlast a reload. The OK
 * button must therefore empty that list as well as hide the card.
 */
#include "support/EngineFixture.h"

#include "content/menu/NoticeBoard.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace {

class NoticeBoardTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // The list is shared by the whole process, so a notice left here could turn up in the next
        // test.
        engine::Notices::clear();
        EngineFixture::TearDown();
    }
    void build() {
        load([](engine::Scene& s) {
            auto& canvas = s.create("Canvas");
            canvas.add<engine::UiRect>().stretch();
            content::menu::buildNoticeBoard(s, canvas);
        });
        clock->frames(1);
    }
};

TEST_F(NoticeBoardTest, ShowsEveryNoticeUntilTheOkButtonThenNotAgain) {
    engine::Notices::post("The save file /x/save.db was damaged; it was moved to /x/save.db.damaged-1.");
    engine::Notices::post("Another copy of Baypark is using /x/save.db.");
    build();
    auto* card = scene().find("NoticeBoard/Card");
    ASSERT_TRUE(card && card->activeInHierarchy());
    // The card pointer and this reference belong to the first scene, so the check after the second
    // build() looks the card up again.
    const std::string& text = scene().find("NoticeBoard/Card/Text")->get<engine::Text>()->text;
    EXPECT_NE(text.find("was damaged"), std::string::npos);
    EXPECT_NE(text.find("Another copy"), std::string::npos);

    const glm::vec2 ok = engine::Ui::rectOf(*scene().find("NoticeBoard/Card/Ok")).centre();
    engine::Ui::pointerDown(1, ok);
    engine::Ui::pointerUp(1, ok);
    EXPECT_FALSE(card->activeInHierarchy());
    EXPECT_TRUE(engine::Notices::all().empty());

    build(); // the menu again, later in the run
    EXPECT_FALSE(scene().find("NoticeBoard/Card")->activeInHierarchy());
}

TEST_F(NoticeBoardTest, StaysHiddenWithNothingToSay) {
    build();
    EXPECT_FALSE(scene().find("NoticeBoard/Card")->activeInHierarchy());
}

} // namespace
