/*
 * Checks that ensureClips fills a sound folder with the WAV bytes Synth renders, leaves existing
 * files alone and carries on past a clip it cannot write. Each test works in its own temporary
 * folder, with a recorder catching the log lines. Expected bytes are rendered afresh for each
 * comparison, so these tests rely on Synth giving the same output every time. The last test calls
 * no ensureClips: it compares the clips made by the build with the same renderings.
 */
#include "engine/backend/audio/EnsureClips.h"

#include "backend/audio/AudioTestSupport.h"
#include "engine/backend/audio/Synth.h"

#include <gtest/gtest.h>

#include <set>

using engine::LogLevel;
using engine::backend::ensureClips;
using engine::backend::Synth;
using namespace audiotest;

namespace {

// A file that cannot be opened reads as empty, so a missing clip shows up as a failed comparison.
std::vector<char> contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the bytes into a vector of char so that they compare directly with contents().
std::vector<char> rendered(const std::string& name) {
    const auto bytes = Synth::wavBytes(Synth::render(name));
    return {bytes.begin(), bytes.end()};
}

class EnsureClipsTest : public ::testing::Test {
protected:
    TempDir dir{"audio"};
    LogRecorder log;
};

TEST_F(EnsureClipsTest, WritesMissingClipsAndKeepsThoseAlreadyThere) {
    const fs::path folder = dir / "data" / "sounds";
    fs::create_directories(folder);
    {
        // The inner scope closes the stream, so the text is on disk before ensureClips looks at
        // the folder.
        std::ofstream own(folder / "coin.wav", std::ios::binary);
        own << "the player's own coin sound";
    }
    ASSERT_TRUE(ensureClips(folder));
    for (const auto& name : Synth::names()) {
        SCOPED_TRACE(name);
        // The text written above is 27 bytes long; a rendered clip in its place would change the
        // size.
        if (name == "coin") EXPECT_EQ(contents(folder / "coin.wav").size(), 27u) << "an existing clip was replaced";
        else EXPECT_EQ(contents(folder / (name + ".wav")), rendered(name));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}),
              static_cast<long>(Synth::names().size()))
        << "temporary files were left behind";
    EXPECT_EQ(log.count(LogLevel::Info, folder.string()), 1);

    log.lines.clear();
    ASSERT_TRUE(ensureClips(folder));
    EXPECT_TRUE(log.lines.empty()) << "a complete folder is left alone, quietly";
}

TEST_F(EnsureClipsTest, ReportsWhatItCouldNotWriteAndWritesTheRest) {
    const fs::path folder = dir / "sounds";
    fs::create_directories(folder / "music.wav"); // a folder where a clip belongs
    EXPECT_FALSE(ensureClips(folder));
    EXPECT_EQ(log.count(LogLevel::Error, (folder / "music.wav").string()), 1);
    EXPECT_TRUE(fs::exists(folder / "coin.wav"));

    log.lines.clear();
    {
        std::ofstream blocker(dir / "file");
    }
    // A plain file stands where the parent folder should be, so the folder cannot be created. That
    // gives one error for the folder, not one per clip.
    EXPECT_FALSE(ensureClips(dir / "file" / "sounds"));
    EXPECT_EQ(log.count(LogLevel::Error, (dir / "file" / "sounds").string()), 1);
}

// The build writes the same clips into <build>/sounds (the test program
// lives in <build>/tests): the effects and loops as the same WAV bytes, the
// music and the long one-shot clips as Ogg Vorbis only, a fraction of the
// size (MixerAudioDeviceTest plays them).
TEST_F(EnsureClipsTest, TheBuildFolderHoldsTheSameClips) {
    const char* env = std::getenv("BAYPARK_BINARY_DIR");
    std::error_code ec;
    // Without the variable, <build>/tests/program goes up two levels to <build>. If the link
    // cannot be read the path is empty, and the check below looks in a relative "sounds".
    const fs::path build = env ? fs::path(env) : fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    const fs::path folder = build / "sounds";
    if (!fs::exists(folder / "click.wav")) GTEST_SKIP() << "no clips built in " << folder << " (target baypark_clips)";
    const std::set<std::string> ogg = {"music", "complete", "fail"};
    for (const auto& name : Synth::names()) {
        SCOPED_TRACE(name);
        const fs::path wav = folder / (name + ".wav"), vorbis = folder / (name + ".ogg");
        if (!ogg.count(name)) {
            EXPECT_FALSE(fs::exists(vorbis));
            EXPECT_EQ(contents(wav), rendered(name)) << "stale or wrong; rebuild the target baypark_clips";
            continue;
        }
        EXPECT_FALSE(fs::exists(wav)) << "the WAV stays beside its Ogg";
        const auto bytes = contents(vorbis);
        // Must stop the test on a short or missing file, since the next check reads four bytes.
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
        EXPECT_LT(bytes.size(), rendered(name).size() / 5) << "hardly compressed";
    }
}

} // namespace
