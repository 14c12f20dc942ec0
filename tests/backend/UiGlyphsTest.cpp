// Every letter the interface shows has its glyph in every font of the
// atlas: a character the font set leaves out would be drawn as "?". The
// texts are read off the real scenes, hidden screens included: the menu
// with all its screens, and level 1 driven by the autopilot to its
// completion panel, whose texts are filled in at the end.

#include "engine/backend/render/FontSet.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuFixture.h"
#include "game/levels/GameplaySceneFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <string>

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Codepoints of a UTF-8 text; a byte that starts no valid sequence counts
// as U+FFFD, which no font of the set has.
std::vector<unsigned> codepoints(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        unsigned c = n == 1 ? b : n == 2 ? b & 0x1Fu : n == 3 ? b & 0x0Fu : b & 0x07u;
        bool valid = n > 0 && i + static_cast<std::size_t>(n) <= text.size();
        for (int k = 1; valid && k < n; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (cont >> 6) == 2;
            c = c << 6 | (cont & 0x3Fu);
        }
        out.push_back(valid ? c : 0xFFFDu);
        i += valid ? static_cast<std::size_t>(n) : 1;
    }
    return out;
}

// Codepoint -> the first object path showing it.
using Letters = std::map<unsigned, std::string>;

void collect(const engine::Scene& scene, Letters& letters) {
    for (const auto& o : scene.objects())
        if (const auto* t = o->get<engine::Text>())
            for (unsigned c : codepoints(t->text))
                if (c != '\n') letters.emplace(c, o->path() + ": \"" + t->text + "\"");
}

void expectInEveryFont(const Letters& letters) {
    engine::backend::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(kDejaVu, error)) << error;
    ImFontAtlas atlas;
    // A phone-sized screen and a large desktop one: different sizes are loaded.
    for (float scale : {1.0f, 2.5f}) {
        ASSERT_TRUE(fonts.build(atlas, scale, error)) << error;
        for (bool bold : {false, true})
            for (float units : engine::backend::FontSet::sizes()) {
                const ImFont* font = fonts.pick(bold, units * scale);
                ASSERT_NE(font, nullptr);
                for (const auto& [c, where] : letters)
                    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                        << "U+" << std::hex << c << std::dec << " of " << where << " is missing at " << units << " units"
                        << (bold ? ", bold" : "");
            }
    }
}

class MenuGlyphs : public frontendtest::MenuFixture {};

TEST_F(MenuGlyphs, EveryTextOfTheMenuHasItsGlyphs) {
    openMenu();
    Letters letters;
    collect(scene(), letters);
    ASSERT_GT(letters.size(), 40u); // the capitals, small letters and digits the screens use
    expectInEveryFont(letters);
}

class PlayGlyphs : public testsupport::GameplaySceneFixture {};

TEST_F(PlayGlyphs, EveryTextOfLevelOneAndItsCompletionPanelHasItsGlyphs) {
    play(1, true);
    ASSERT_TRUE(clock->runUntil([&] { return gm().GpPannels[2]->activeSelf(); }, 60.0));
    clock->runGame(0.5);
    Letters letters;
    collect(scene(), letters);
    ASSERT_GT(letters.size(), 40u);
    expectInEveryFont(letters);
}

// The check itself: a letter outside the set is caught.
TEST(UiGlyphs, ALetterOutsideTheSetIsMissing) {
    engine::backend::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(kDejaVu, error)) << error;
    ImFontAtlas atlas;
    ASSERT_TRUE(fonts.build(atlas, 1.0f, error)) << error;
    const ImFont* font = fonts.pick(false, 24);
    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(codepoints("\xc3\xa9")[0])), nullptr); // e acute
    EXPECT_EQ(font->FindGlyphNoFallback(static_cast<ImWchar>(codepoints("\xe2\x9c\x93")[0])), nullptr); // a check mark
}

// Outside names (a file or folder in a notice) may carry accented letters:
// the notice's sizes have them, on a small screen and a large one.
TEST(UiGlyphs, ANoticeCanShowAnAccentedName) {
    engine::backend::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(kDejaVu, error)) << error;
    ImFontAtlas atlas;
    const auto eAcute = static_cast<ImWchar>(codepoints("\xc3\xa9")[0]);
    for (float scale : {0.6f, 1.0f, 2.5f}) {
        ASSERT_TRUE(fonts.build(atlas, scale, error)) << error;
        EXPECT_NE(fonts.pick(false, 18 * scale)->FindGlyphNoFallback(eAcute), nullptr) << "notice text at " << scale;
        EXPECT_NE(fonts.pick(true, 26 * scale)->FindGlyphNoFallback(eAcute), nullptr) << "notice title at " << scale;
    }
}

} // namespace
