/*
 * Checks the synthesiser's clips as data, without playing them: their names, format, length,
 * loudness, loop seams and repeatability. The table of expected values drives the first test,
 * while the later ones walk Synth::names(). A new clip is therefore covered by those at once, but
 * the first test fails until the table has a row for it.
 */
#include "engine/backend/audio/Synth.h"

#include "backend/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using engine::backend::Synth;
using namespace audiotest;

namespace {

// Reads a little-endian number of one to four bytes: 44 AC 00 00 in hex gives 0x44 + 0xAC * 256 =
// 44100. The index is unchecked, so callers make sure of the size first.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// The length is given because the four characters in the header have no terminating zero.
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// Both time limits are inclusive.
struct Expected {
    int channels;
    bool loops;
    double minSeconds, maxSeconds;
};

// What the game needs of each clip: effects short enough to follow a tap,
// loops long enough not to be heard repeating.
const std::map<std::string, Expected> expected = {
    {"click", {1, false, 0.02, 0.1}},    {"hit", {1, false, 0.15, 0.6}},
    {"coin", {1, false, 0.2, 0.6}},      {"gear", {1, false, 0.1, 0.4}},
    {"complete", {1, false, 0.6, 1.5}},  {"fail", {1, false, 0.6, 1.5}},
    {"engine", {1, true, 1.0, 4.0}},     {"music", {2, true, 8.0, 16.0}},
    {"tyre", {1, true, 0.5, 3.0}},       {"shift", {1, false, 0.02, 0.15}},
    {"beeper", {1, true, 0.5, 2.0}},     {"sensor", {1, false, 0.05, 0.2}},
    {"sensortone", {1, true, 0.3, 2.0}},
};

TEST(SynthTest, MakesEveryClipTheGameNeedsAsAValidWaveFile) {
    // The map's keys come out sorted, so sorting the names lets one comparison catch missing,
    // extra and repeated clips.
    std::vector<std::string> names = Synth::names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> wanted;
    for (const auto& [name, e] : expected) wanted.push_back(name);
    ASSERT_EQ(names, wanted);

    for (const auto& name : Synth::names()) {
        SCOPED_TRACE(name);
        const Expected& e = expected.at(name);
        const Synth::Clip clip = Synth::render(name);
        EXPECT_EQ(clip.channels, e.channels);
        EXPECT_EQ(clip.loops, e.loops);
        EXPECT_GE(clip.seconds(), e.minSeconds);
        EXPECT_LE(clip.seconds(), e.maxSeconds);

        const auto wav = Synth::wavBytes(clip);
        // The checks below read fixed offsets within these 44 header bytes.
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(tag(wav, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
        EXPECT_EQ(le(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(tag(wav, 8), "WAVE");
        EXPECT_EQ(tag(wav, 12), "fmt ");
        EXPECT_EQ(le(wav, 16, 4), 16u);
        EXPECT_EQ(le(wav, 20, 2), 1u) << "PCM";
        EXPECT_EQ(le(wav, 22, 2), static_cast<std::uint32_t>(e.channels));
        EXPECT_EQ(le(wav, 24, 4), 44100u);
        // Bytes per second: 88200 for a mono clip, 176400 for stereo.
        EXPECT_EQ(le(wav, 28, 4), 44100u * 2 * e.channels);
        EXPECT_EQ(le(wav, 32, 2), 2u * e.channels);
        EXPECT_EQ(le(wav, 34, 2), 16u);
        EXPECT_EQ(tag(wav, 36), "data");
        EXPECT_EQ(le(wav, 40, 4), clip.frames() * 2 * e.channels);
        EXPECT_EQ(wav.size(), 44 + clip.frames() * 2 * e.channels);
        // The cast brings back the sign: bytes FF FF read as 65535 and become -1.
        EXPECT_EQ(static_cast<std::int16_t>(le(wav, 44, 2)), clip.samples.front());
    }
}

TEST(SynthTest, ClipsAreLoudButNotClippedAndOneShotsStartAndEndOnSilence) {
    for (const auto& name : Synth::names()) {
        SCOPED_TRACE(name);
        const Synth::Clip clip = Synth::render(name);
        int peak = 0, atLimit = 0;
        for (std::int16_t s : clip.samples) {
            // Widening to int first matters for -32768, whose absolute value does not fit in 16
            // bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atLimit += s == 32767 || s == -32768;
        }
        EXPECT_GT(peak, 16000);
        EXPECT_EQ(atLimit, 0);
        if (!clip.loops) {
            EXPECT_EQ(clip.samples.front(), 0);
            EXPECT_EQ(clip.samples.back(), 0) << "a one-shot that ends on a step clicks";
        }
    }
}

// Heard repeating, the jump from the last sample to the first must be no
// bigger than the clip's ordinary steps from one sample to the next.
TEST(SynthTest, LoopsRunOnSeamlessly) {
    for (const auto& name : Synth::names()) {
        const Synth::Clip clip = Synth::render(name);
        if (!clip.loops) continue;
        SCOPED_TRACE(name);
        const std::size_t frames = clip.frames();
        for (int c = 0; c < clip.channels; ++c) {
            // Samples are interleaved by channel: in a stereo clip, frame 3 of channel 1 is sample
            // 3 * 2 + 1 = 7.
            auto at = [&](std::size_t f) { return static_cast<int>(clip.samples[f * clip.channels + c]); };
            std::vector<int> steps;
            for (std::size_t f = 1; f < frames; ++f) steps.push_back(std::abs(at(f) - at(f - 1)));
            // Puts the step that nine tenths of the others do not exceed in its sorted place,
            // without a full sort. One second of mono has 44099 steps, so index 39689 is the
            // limit. Taking the largest step instead would let a single sharp attack inside the
            // clip excuse a click at the seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 9 / 10, steps.end());
            const int usual = steps[steps.size() * 9 / 10];
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), usual) << "channel " << c;
        }
    }
}

// Noise or other state carried over from one render to the next would show here.
TEST(SynthTest, RendersTheSameBytesEveryTime) {
    for (const auto& name : Synth::names())
        EXPECT_EQ(Synth::wavBytes(Synth::render(name)), Synth::wavBytes(Synth::render(name))) << name;
}

TEST(SynthTest, AnUnknownClipNameIsAnError) {
    try {
        // The message must hold the name in quotes, so that a mistyped clip can be found from the
        // error alone.
        Synth::render("kazoo");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"kazoo\""), std::string::npos) << e.what();
    }
}

} // namespace
