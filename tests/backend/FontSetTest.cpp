// The font set reads its files again for each build of the atlas and keeps
// no copy in between, so a file that goes away between builds must be
// named and stood in for, never read from memory that is gone.

#include "engine/backend/render/FontSet.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <string>

using engine::backend::FontSet;
namespace fs = std::filesystem;

namespace {

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// DejaVu Sans is proportional; ImGui's built-in font is monospaced.
bool isDejaVu(const ImFont* font) {
    const ImFontGlyph* i = font ? font->FindGlyphNoFallback('i') : nullptr;
    const ImFontGlyph* m = font ? font->FindGlyphNoFallback('m') : nullptr;
    return i && m && i->AdvanceX < 0.6f * m->AdvanceX;
}

float widthOfM(const ImFont* font) {
    const ImFontGlyph* g = font ? font->FindGlyphNoFallback('m') : nullptr;
    return g ? g->AdvanceX : 0;
}

class FontSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("baypark-fontset-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) fs::copy_file(kDejaVu / f, dir / f, fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(FontSetTest, EachBuildReadsTheFilesAgainAndNamesOneThatWentMissing) {
    FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(dir.string(), error)) << error;
    ImFontAtlas atlas;
    ASSERT_TRUE(fonts.build(atlas, 1.0f, error)) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(isDejaVu(fonts.pick(false, 24)));
    EXPECT_TRUE(isDejaVu(fonts.pick(true, 24)));
    const float regularM = widthOfM(fonts.pick(false, 24)), boldM = widthOfM(fonts.pick(true, 24));
    EXPECT_GT(boldM, regularM * 1.05f);

    // The regular face is gone before the next build (a new screen scale):
    // the bold one stands in and the missing file is named.
    fs::remove(dir / "DejaVuSans.ttf");
    error.clear();
    ASSERT_TRUE(fonts.build(atlas, 1.5f, error)) << error;
    EXPECT_NE(error.find((dir / "DejaVuSans.ttf").string()), std::string::npos) << error;
    EXPECT_TRUE(isDejaVu(fonts.pick(false, 24)));
    EXPECT_FLOAT_EQ(widthOfM(fonts.pick(false, 24)), widthOfM(fonts.pick(true, 24))); // the bold face for both
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    EXPECT_GT(w * h, 0);

    // Both gone: ImGui's built-in font, still a working atlas.
    fs::remove(dir / "DejaVuSans-Bold.ttf");
    error.clear();
    ASSERT_TRUE(fonts.build(atlas, 1.0f, error)) << error;
    EXPECT_NE(error.find((dir / "DejaVuSans-Bold.ttf").string()), std::string::npos) << error;
    ASSERT_NE(fonts.pick(false, 24), nullptr);
    EXPECT_FALSE(isDejaVu(fonts.pick(false, 24)));
    EXPECT_FALSE(isDejaVu(fonts.pick(true, 24)));
}

TEST_F(FontSetTest, AFileDamagedAfterLoadingIsNamedAndTheOtherFaceStandsIn) {
    FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(dir.string(), error)) << error;
    // Cut short after the check at load time: the table directory now
    // points past the end, which the rasteriser would read.
    fs::resize_file(dir / "DejaVuSans.ttf", 4096);
    ImFontAtlas atlas;
    ASSERT_TRUE(fonts.build(atlas, 1.0f, error)) << error;
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_TRUE(isDejaVu(fonts.pick(false, 24)));
    EXPECT_FLOAT_EQ(widthOfM(fonts.pick(false, 24)), widthOfM(fonts.pick(true, 24))); // the bold face stands in
}

} // namespace
