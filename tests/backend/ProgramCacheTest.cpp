// Linked programs kept between runs, on a real GL ES context (SDL's
// offscreen driver): a program loaded from its file draws what the built
// one drew; a damaged file is named with its fault, built again and written
// over; a file for other sources is quietly replaced; a folder that cannot
// be written costs one warning and nothing else. Programs compiled ahead
// of the renderers load in a fresh context on the same window.

#include "engine/backend/SdlWindow.h"
#include "engine/backend/render/GlProgram.h"
#include "engine/backend/render/ProgramCache.h"

#include "engine/core/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::backend::GlProgram;
using engine::backend::ProgramCache;

// One triangle covers the whole viewport without a vertex buffer: vertex ids 0, 1 and 2 become
// (-1,-1), (3,-1) and (-1,3), so every pixel of the window gets the fragment colour.
const char* kVertex = "#version 300 es\n"
                      "void main() {\n"
                      "    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 4.0 - 1.0;\n"
                      "    gl_Position = vec4(p, 0.0, 1.0);\n"
                      "}\n";
// Swaps red and blue, so for the same uniform this program and the one from kOtherFragment give
// different pixels. The tests rely on that to tell which sources were really drawn.
const char* kFragment = "#version 300 es\n"
                        "precision mediump float;\n"
                        "uniform vec3 uColor;\n"
                        "out vec4 colour;\n"
                        "void main() { colour = vec4(uColor.bgr, 1.0); }\n";
const char* kOtherFragment = "#version 300 es\n"
                             "precision mediump float;\n"
                             "uniform vec3 uColor;\n"
                             "out vec4 colour;\n"
                             "void main() { colour = vec4(uColor, 1.0); }\n";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own GL context, an empty temporary folder for the cache and a list of the
// warnings logged meanwhile. Tests act out separate program starts by making a new ProgramCache on
// the same folder, and read its load and store counters.
class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.open("program cache test", 64, 64, false, error)) << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // A skip here still runs TearDown, with vao left at 0; that is why the deletion there is
        // guarded.
        if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
        glGenVertexArrays(1, &vao);
        engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before the fixture does.
        engine::Log::setSink({});
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    // Builds (or loads) the program and returns the pixel it draws.
    std::array<unsigned char, 4> draw(ProgramCache& cache, const char* fragment = kFragment,
                                      const char* name = "test program") {
        // The program is local, so each call goes through build() and asks the cache again;
        // nothing linked survives from an earlier draw.
        GlProgram program;
        std::string error;
        EXPECT_TRUE(program.build(name, kVertex, fragment, error, &cache)) << error;
        glViewport(0, 0, 64, 64);
        // Cleared to black first, so a draw that puts nothing on the screen cannot pass for the
        // expected colour.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        // Three different channel values make a swap visible: as bytes they are 51, 153 and 255,
        // which kFragment turns round to 255, 153, 51.
        glUniform3f(program.uniform("uColor"), 0.2f, 0.6f, 1.0f);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::array<unsigned char, 4> pixel{};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // Declared before the window, so the variable is set before SetUp opens it and restored only
    // after the window is destroyed.
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    engine::backend::SdlWindow window;
    testsupport::TempDir dir{"program-cache"};
    GLuint vao = 0;
    std::vector<std::string> warnings;
};

TEST_F(ProgramCacheTest, ALoadedProgramDrawsWhatTheBuiltOneDrew) {
    ProgramCache first(dir / "programs");
    const auto built = draw(first);
    EXPECT_EQ(first.stores(), 1);
    EXPECT_EQ(first.loads(), 0);
    // The file is named after the program, with the space turned into a hyphen.
    ASSERT_TRUE(fs::exists(dir / "programs" / "test-program.bin"));

    ProgramCache next(dir / "programs");
    const auto loaded = draw(next);
    EXPECT_EQ(next.loads(), 1) << "the second start takes the stored program";
    EXPECT_EQ(next.stores(), 0);
    EXPECT_EQ(loaded, built);
    // Checked against fixed numbers too, since two equally wrong pictures would also be equal to
    // each other.
    EXPECT_EQ(built, (std::array<unsigned char, 4>{255, 153, 51, 255}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProgramCacheTest, ADamagedFileIsNamedBuiltAgainAndWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* fault;
    };
    // The fault is looked for as a part of the warning, so "cut short" also matches a longer
    // message. The flipped bit leaves the file's length as it was, so only the checksum can give
    // it away.
    const std::vector<Case> cases{
        {"another file's bytes", [](std::string& b) { b = "PNG and nothing else, but long enough to have a header"; },
         "not a program cache file"},
        {"empty", [](std::string& b) { b.clear(); }, "not a program cache file"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, "cut short"},
        {"overlong", [](std::string& b) { b += "tail"; }, "cut short or overlong"},
        {"a flipped bit", [](std::string& b) { b[b.size() / 2 + 16] ^= 0x10; }, "checksum does not match"},
    };
    const fs::path file = dir / "programs" / "test-program.bin";
    ProgramCache seed(dir / "programs");
    const auto expected = draw(seed);
    const std::string good = readAll(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy of the good bytes, so the faults do not add up from one
        // round to the next.
        std::string bytes = good;
        c.damage(bytes);
        writeAll(file, bytes);
        // Emptied each round, because exactly one warning is expected per damaged file.
        warnings.clear();
        ProgramCache cache(dir / "programs");
        EXPECT_EQ(draw(cache), expected);
        EXPECT_EQ(cache.loads(), 0);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.fault), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("'test program'"), std::string::npos) << warnings[0];
        EXPECT_EQ(cache.stores(), 1) << "the file is written again";
        // A further cache on the same folder proves that the rewritten file is usable, not merely
        // that a write was counted.
        ProgramCache after(dir / "programs");
        draw(after);
        EXPECT_EQ(after.loads(), 1) << "and the next start takes it";
    }
}

TEST_F(ProgramCacheTest, AFileForOtherSourcesIsReplacedWithoutAWord) {
    ProgramCache old(dir / "programs");
    // Leaves an intact file under the same program name but from other sources. Were it wrongly
    // taken, the pixel below would be 51, 153, 255.
    draw(old, kOtherFragment);
    ProgramCache cache(dir / "programs");
    const auto pixel = draw(cache, kFragment);
    EXPECT_EQ(pixel, (std::array<unsigned char, 4>{255, 153, 51, 255})) << "the new sources are drawn, not the stored ones";
    EXPECT_EQ(cache.loads(), 0);
    EXPECT_EQ(cache.stores(), 1);
    EXPECT_TRUE(warnings.empty());
    ProgramCache after(dir / "programs");
    draw(after, kFragment);
    EXPECT_EQ(after.loads(), 1);
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenCostsOneWarning) {
    // A plain file at the folder's path makes both creating the folder and writing into it fail,
    // without relying on access rights that a privileged user could bypass.
    writeAll(dir / "programs", "a file where the folder should be");
    ProgramCache cache(dir / "programs");
    const auto pixel = draw(cache);
    // A second program that cannot be stored either: this is what would bring a second warning if
    // the cache did not remember the first.
    draw(cache, kOtherFragment);
    EXPECT_EQ(pixel, (std::array<unsigned char, 4>{255, 153, 51, 255}));
    EXPECT_EQ(cache.stores(), 0);
    ASSERT_EQ(warnings.size(), 1u) << "one warning, not one per program";
    EXPECT_NE(warnings[0].find((dir / "programs").string()), std::string::npos) << warnings[0];
}

TEST_F(ProgramCacheTest, WhatIsMissingIsCompiledAheadAndLoadsInAFreshContext) {
    const std::vector<engine::backend::ProgramSource> sources{{"test program", kVertex, kFragment},
                                                              {"other program", kVertex, kOtherFragment}};
    ProgramCache seed(dir / "programs");
    draw(seed); // "test program" is stored already
    ProgramCache cache(dir / "programs");
    EXPECT_TRUE(cache.holds(sources[0]));
    EXPECT_FALSE(cache.holds(sources[1]));
    // The return value counts the programs compiled by this call, so the same call repeated below
    // gives 0.
    EXPECT_EQ(cache.compileMissing(sources), 1) << "only the one not stored";
    EXPECT_TRUE(cache.allStored());
    EXPECT_TRUE(cache.holds(sources[1]));
    EXPECT_EQ(cache.compileMissing(sources), 0);

    std::string error;
    // Vertex array names belong to their context, so the old one is deleted while that context is
    // still current and a new one is made after the renewal, which TearDown then deletes.
    glDeleteVertexArrays(1, &vao);
    ASSERT_TRUE(window.renewContext(error)) << error;
    glGenVertexArrays(1, &vao);
    ProgramCache fresh(dir / "programs");
    EXPECT_EQ(draw(fresh), (std::array<unsigned char, 4>{255, 153, 51, 255}));
    // Drawn from kOtherFragment, which keeps the channel order, so the bytes are the reverse of
    // the line above. It also shows that the two stored programs were not mixed up.
    EXPECT_EQ(draw(fresh, kOtherFragment, "other program"), (std::array<unsigned char, 4>{51, 153, 255, 255}));
    EXPECT_EQ(fresh.loads(), 2) << "the fresh context compiles nothing";
    EXPECT_EQ(fresh.stores(), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProgramCacheTest, ProgramsThatCannotBeStoredAreNotAllStored) {
    writeAll(dir / "programs", "a file where the folder should be");
    ProgramCache cache(dir / "programs");
    // Compiling succeeds and is counted even though the result cannot be written; allStored() is
    // what tells the two apart.
    EXPECT_EQ(cache.compileMissing({{"test program", kVertex, kFragment}}), 1);
    EXPECT_FALSE(cache.allStored()) << "a fresh context would have to compile them again";
    ProgramCache off;
    EXPECT_EQ(off.compileMissing({{"test program", kVertex, kFragment}}), 0) << "without a folder nothing is ahead";
}

TEST_F(ProgramCacheTest, WithoutAFolderNothingIsReadOrWritten) {
    ProgramCache off;
    draw(off);
    EXPECT_EQ(off.stores(), 0);
    // The cache was never given this folder, and drawing has still worked through a plain build.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

} // namespace
