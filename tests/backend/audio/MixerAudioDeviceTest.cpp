#include "engine/backend/audio/MixerAudioDevice.h"

#include "backend/audio/AudioTestSupport.h"
#include "engine/backend/audio/EnsureClips.h"
#include "engine/backend/audio/Synth.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

using engine::LogLevel;
using engine::backend::MixerAudioDevice;
using namespace audiotest;

namespace {

// How far the file may lag the mixer at a call: the buffer being mixed
// (4 KiB) and stdio's write buffer, with room to spare.
constexpr std::uintmax_t slack = 16 * 1024;

// Every test records the real mixed output through SDL's disk driver.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::backend::ensureClips(clips())); }

    fs::path clips() const { return dir / "sounds"; }
    fs::path raw() const { return dir / "out.raw"; }
    std::uintmax_t written() const { return fileSize(raw()); }
    // Waits until the output has moved on by `seconds` of sound.
    void pump(double seconds) {
        const auto target = written() + static_cast<std::uintmax_t>(seconds * Recording::rate) * Recording::bytesPerFrame;
        ASSERT_TRUE(waitFor([&] { return written() >= target; })) << "the disk driver stopped writing";
    }

    TempDir dir{"audio"};
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file{"SDL_DISKAUDIOFILE", (dir / "out.raw").c_str()};
    LogRecorder log;
};

TEST_F(MixerAudioDeviceTest, APlayedClipSoundsOnceForItsLength) {
    {
        MixerAudioDevice device(clips());
        ASSERT_EQ(device.driver(), "disk");
        device.play(1, "coin", false, 1.0f, false);
        EXPECT_TRUE(device.isPlaying(1));
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(1); })) << "a one-shot clip never ended";
        pump(0.2);
    }
    const Recording out(raw());
    const double length = engine::backend::Synth::render("coin").seconds();
    EXPECT_GT(out.peak(), 16000) << "the coin clip did not reach the output at full volume";
    EXPECT_NEAR(out.soundSpan(), length, 0.1) << "played once, it sounds for the clip's length";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(MixerAudioDeviceTest, VolumeScalesWhatIsHeard) {
    std::uintmax_t quietFrom = 0, quietTo = 0;
    {
        MixerAudioDevice device(clips());
        device.play(1, "coin", false, 1.0f, false);
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(1); }));
        pump(0.1);
        quietFrom = written();
        device.play(2, "coin", false, 0.25f, false);
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(2); }));
        pump(0.1);
        quietTo = written();
        device.play(3, "music", true, 1.0f, true);
        pump(0.2);
        device.setVolume(3, 0.0f);
        const auto mutedAt = written();
        pump(0.4);
        const Recording out(raw());
        EXPECT_EQ(out.peak(mutedAt + slack), 0) << "a voice set to volume 0 still sounds";
    }
    const Recording out(raw());
    const double ratio = static_cast<double>(out.peak(quietFrom, quietTo)) / out.peak(0, quietFrom);
    EXPECT_NEAR(ratio, 0.25, 0.03);
}

TEST_F(MixerAudioDeviceTest, ALoopRepeatsUntilStoppedThenTheOutputIsSilent) {
    std::uintmax_t stoppedAt = 0;
    {
        MixerAudioDevice device(clips());
        device.play(1, "click", true, 1.0f, false);
        pump(0.4);
        EXPECT_TRUE(device.isPlaying(1)) << "a looping clip ended";
        device.stop(1);
        EXPECT_FALSE(device.isPlaying(1));
        stoppedAt = written();
        pump(0.4);
    }
    const Recording out(raw());
    const double click = engine::backend::Synth::render("click").seconds();
    EXPECT_GT(out.soundSpan(0, stoppedAt), 4 * click) << "the click did not repeat";
    EXPECT_GT(out.bytes(), stoppedAt + slack) << "the driver wrote nothing after the stop";
    EXPECT_EQ(out.peak(stoppedAt + slack), 0) << "sound went on after the stop";
}

// The car's engine is one loop played faster as the revs rise: the rate
// changes the pitch of a playing loop at once, without a restart, and a
// rate set before a play holds for it. One-shot clips keep their length.
// Heard on a pure 441 Hz loop, whose swings count its pitch exactly.
TEST_F(MixerAudioDeviceTest, ALoopsRateSetsItsPitchAtOnceAndHoldsForTheNextPlay) {
    engine::backend::Synth::Clip tone{"tone", 1, true, {}};
    for (int i = 0; i < 44100; ++i)
        tone.samples.push_back(static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * 3.14159265358979 * 441 * i / 44100.0))));
    engine::backend::Synth::writeWav(tone, clips() / "tone.wav");
    const auto second = static_cast<std::uintmax_t>(Recording::rate) * Recording::bytesPerFrame;
    struct Window {
        std::uintmax_t from, to;
    };
    // The next second of output after the call, once it is written.
    auto window = [&]() -> Window {
        const std::uintmax_t from = written() + slack;
        pump(static_cast<double>(slack) / static_cast<double>(second) + 1.1);
        return {from, from + second};
    };
    Window plain{}, doubled{}, slowed{};
    std::uintmax_t coinFrom = 0;
    {
        MixerAudioDevice device(clips());
        device.play(1, "tone", true, 1.0f, false);
        plain = window();
        device.setRate(1, 2.0f);
        doubled = window();
        EXPECT_TRUE(device.isPlaying(1));
        device.stop(1);
        device.setRate(2, 0.75f);
        device.play(2, "tone", true, 1.0f, false);
        slowed = window();
        device.stop(2);
        pump(0.1);
        coinFrom = written();
        device.setRate(3, 2.0f);
        device.play(3, "coin", false, 1.0f, false);
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(3); }));
        pump(0.2);
    }
    const Recording out(raw());
    EXPECT_NEAR(out.swings(plain.from, plain.to), 2 * 441, 3);
    EXPECT_NEAR(out.swings(doubled.from, doubled.to), 2 * 882, 4) << "rate 2 is an octave up";
    EXPECT_NEAR(out.swings(slowed.from, slowed.to), 2 * 441 * 0.75, 3) << "a rate set before the play";
    EXPECT_NEAR(out.rms(doubled.from, doubled.to), out.rms(plain.from, plain.to), 0.02) << "sped up, it got quieter";
    EXPECT_NEAR(out.soundSpan(coinFrom), engine::backend::Synth::render("coin").seconds(), 0.1)
        << "a one-shot played at its own length";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// The focus-loss pause: everything holds, including clips started during it,
// and everything goes on from where it was.
TEST_F(MixerAudioDeviceTest, PauseSilencesEverythingAndResumeGoesOn) {
    std::uintmax_t pausedAt = 0, resumedAt = 0;
    {
        MixerAudioDevice device(clips());
        device.play(1, "music", true, 0.5f, true);
        pump(0.3);
        device.setPaused(true);
        pausedAt = written();
        device.play(2, "coin", false, 1.0f, false);
        pump(0.5);
        EXPECT_TRUE(device.isPlaying(1));
        EXPECT_TRUE(device.isPlaying(2)) << "a clip started while paused must wait, not vanish";
        resumedAt = written();
        device.setPaused(false);
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(2); })) << "the waiting clip never played out";
        EXPECT_TRUE(device.isPlaying(1));
    }
    const Recording out(raw());
    EXPECT_GT(out.peak(0, pausedAt), 1000);
    EXPECT_EQ(out.peak(pausedAt + slack, resumedAt), 0) << "sound leaked out while paused";
    EXPECT_GT(out.peak(resumedAt), 16000) << "the coin started during the pause was not heard after it";
}

TEST_F(MixerAudioDeviceTest, EveryGeneratedClipLoads) {
    MixerAudioDevice device(clips());
    int voice = 0;
    for (const auto& name : engine::backend::Synth::names()) {
        device.play(++voice, name, false, 1.0f, name == "music");
        EXPECT_TRUE(device.isPlaying(voice)) << name;
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines.front().text);
}

// A bad clip gives one error naming its file, and is not looked for again.
TEST_F(MixerAudioDeviceTest, AClipThatCannotLoadLogsOnceAndStaysSilent) {
    {
        std::ofstream broken(clips() / "broken.wav");
        broken << "not a wave file";
        // An Ogg page header with no Vorbis stream behind it, as a cut-off
        // download would leave.
        std::ofstream damaged(clips() / "damaged.ogg", std::ios::binary);
        damaged << "OggS" << std::string(60, '\x01') << "not vorbis";
    }
    // Lies outside the clip folder: a clip name must not reach it.
    engine::backend::Synth::writeWav(engine::backend::Synth::render("coin"), dir / "outside.wav");
    struct Case {
        const char* clip;
        bool music;
        std::string inMessage;
    };
    const Case cases[] = {
        {"missing", false, (clips() / "missing.wav").string() + " (nor missing.ogg): no such file"},
        {"missing", true, (clips() / "missing.wav").string() + " (nor missing.ogg): no such file"},
        {"broken", false, (clips() / "broken.wav").string()},
        {"damaged", false, (clips() / "damaged.ogg").string()},
        {"damaged", true, (clips() / "damaged.ogg").string()},  // music: neither streams nor loads
        {"../outside", false, "not a plain file name"},
        {"", false, "not a plain file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.music ? " as music" : ""));
        MixerAudioDevice device(clips());
        log.lines.clear();
        for (int frame = 0; frame < 3; ++frame) device.play(7, c.clip, false, 1.0f, c.music);
        EXPECT_FALSE(device.isPlaying(7));
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_NE(log.lines.front().text.find(c.inMessage), std::string::npos) << log.lines.front().text;
        device.play(8, "coin", false, 1.0f, false);
        EXPECT_TRUE(device.isPlaying(8)) << "one bad clip spoils the others";
    }
}

// The build encodes the music and the long clips as Ogg Vorbis
// (<build>/sounds, next to the test program's folder): the mixer decodes
// them and they sound as the synthesiser made them.
TEST_F(MixerAudioDeviceTest, TheBuiltOggClipsPlayAsTheSynthesiserMadeThem) {
    const char* env = std::getenv("BAYPARK_BINARY_DIR");
    std::error_code ec;
    const fs::path build = env ? fs::path(env) : fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    const fs::path built = build / "sounds";
    if (!fs::exists(built / "music.ogg")) GTEST_SKIP() << "no clips built in " << built << " (target baypark_clips)";
    const auto made = engine::backend::Synth::render("complete");
    int madePeak = 0;
    for (auto v : made.samples) madePeak = std::max(madePeak, std::abs(static_cast<int>(v)));
    std::uintmax_t clipTo = 0, musicFrom = 0, musicTo = 0;
    {
        MixerAudioDevice device(built);
        ASSERT_EQ(device.driver(), "disk");
        device.play(1, "complete", false, 1.0f, false);
        ASSERT_TRUE(device.isPlaying(1)) << "complete.ogg did not load";
        ASSERT_TRUE(waitFor([&] { return !device.isPlaying(1); })) << "a one-shot clip never ended";
        pump(0.2);
        clipTo = written();
        device.play(2, "music", true, 1.0f, true);  // streamed from the file
        ASSERT_TRUE(device.isPlaying(2));
        pump(0.1);
        musicFrom = written();
        pump(0.5);
        musicTo = written();
    }
    const Recording out(raw());
    EXPECT_NEAR(out.soundSpan(0, clipTo), made.seconds(), 0.1) << "the Ogg clip's length is the clip's";
    EXPECT_NEAR(out.peak(0, clipTo), madePeak, madePeak * 0.2) << "the Ogg clip's loudness is the clip's";
    EXPECT_GT(out.rms(musicFrom, musicTo), 0.02) << "the streamed Ogg music is silent";
    EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines.front().text);
}

TEST_F(MixerAudioDeviceTest, VoicesGetChannelsOfTheirOwnAndMusicIsNeverDisplaced) {
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    MixerAudioDevice device(clips());
    // The first music voice streams outside the channels; a second one at
    // the same time takes a channel of its own.
    device.play(1, "music", true, 1.0f, true);
    device.play(1000, "music", true, 1.0f, true);
    constexpr int effects = MixerAudioDevice::maxChannels + 40;
    for (int v = 2; v < 2 + effects; ++v) device.play(v, "click", true, 1.0f, false);
    EXPECT_TRUE(device.isPlaying(1)) << "music gave way to an effect";
    EXPECT_TRUE(device.isPlaying(1000)) << "music gave way to an effect";
    int playing = 0;
    for (int v = 2; v < 2 + effects; ++v) playing += device.isPlaying(v);
    EXPECT_EQ(playing, MixerAudioDevice::maxChannels - 1);
    EXPECT_FALSE(device.isPlaying(2)) << "the oldest effect gives way first";
    EXPECT_TRUE(device.isPlaying(1 + effects)) << "the newest effect must play";

    // Replaying a voice restarts it on its own channel rather than taking another.
    device.play(1 + effects, "coin", false, 1.0f, false);
    EXPECT_TRUE(device.isPlaying(1 + effects));
    EXPECT_TRUE(device.isPlaying(effects)) << "replaying one voice stopped another";
    device.stop(effects);
    EXPECT_FALSE(device.isPlaying(effects));
    EXPECT_TRUE(device.isPlaying(1 + effects));

    // Stopping the streamed piece leaves the other music voice playing, and
    // the stream is free for the next one.
    device.stop(1);
    EXPECT_FALSE(device.isPlaying(1));
    EXPECT_TRUE(device.isPlaying(1000));
    device.play(1, "music", true, 1.0f, true);
    EXPECT_TRUE(device.isPlaying(1));
    // A music voice turned to an effect clip gives up the stream.
    device.play(1, "coin", false, 1.0f, false);
    EXPECT_TRUE(device.isPlaying(1));
}

TEST_F(MixerAudioDeviceTest, FallsBackToTheDummyDriverWithOneInfoLine) {
    const std::string unwritable = (dir / "no-such-folder" / "out.raw").string();
    struct Case {
        const char* why;
        const char* driver;
        std::string file;
        bool heldElsewhere; // SDL audio already up on that driver (a window)
    };
    const Case cases[] = {
        {"no such driver", "no-such-driver", raw().string(), false},
        {"the device does not open", "disk", unwritable, false},
        {"the device does not open, audio held elsewhere", "disk", unwritable, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        log.lines.clear();
        ScopedEnv driverEnv("SDL_AUDIODRIVER", c.driver);
        ScopedEnv fileEnv("SDL_DISKAUDIOFILE", c.file.c_str());
        if (c.heldElsewhere) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        }
        {
            MixerAudioDevice device(clips());
            EXPECT_TRUE(device.isOpen());
            EXPECT_EQ(device.driver(), "dummy");
            EXPECT_EQ(log.count(LogLevel::Info, "dummy"), 1);
            EXPECT_EQ(log.count(LogLevel::Error), 0);
            device.play(1, "music", true, 1.0f, true);
            EXPECT_TRUE(device.isPlaying(1));
            EXPECT_THROW(MixerAudioDevice second(clips()), std::logic_error);
        }
        if (c.heldElsewhere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // The fallback is not left behind for the next device.
    MixerAudioDevice device(clips());
    EXPECT_EQ(device.driver(), "disk");
}

// With a window, SDL audio may already be up, and must stay up after us.
TEST_F(MixerAudioDeviceTest, SharesSdlAudioWithTheRestOfTheProgram) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        MixerAudioDevice device(clips());
        device.play(1, "coin", false, 1.0f, false);
        EXPECT_TRUE(device.isPlaying(1));
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device shut SDL audio down under its other user";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device left SDL audio running";
}

} // namespace
