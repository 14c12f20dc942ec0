#include "engine/backend/audio/Synth.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace engine::backend {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rate = Synth::sampleRate;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift32: the same noise on every run and every machine.
class Noise {
public:
    // Zero would stay zero through every shift and xor, so a zero seed becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A float mix bus. A looping bus wraps what runs past its end onto its
// start, exactly as the tail would sound when the clip repeats, so the seam
// is as smooth as any other moment of the loop.
class Bus {
public:
    // data_ is sized from channels_ and frames_, so those must stay declared before it. A looping
    // bus needs at least one frame, because add divides by frames_.
    Bus(double seconds, int channels, bool loops)
        : channels_(channels), loops_(loops), frames_(static_cast<long>(std::lround(seconds * rate))),
          data_(static_cast<std::size_t>(frames_ * channels), 0.0) {}

    long frames() const { return frames_; }
    int channels() const { return channels_; }
    bool loops() const { return loops_; }

    // pan: -1 left .. 1 right (equal power); ignored on a mono bus.
    void add(long frame, double value, double pan = 0.0) {
        // The C++ remainder keeps the dividend's sign, so the second step lifts negatives: frame
        // -1 on a 100-frame loop becomes 99. Without looping, what falls outside the bus is
        // dropped.
        if (loops_) frame = ((frame % frames_) + frames_) % frames_;
        else if (frame < 0 || frame >= frames_) return;
        if (channels_ == 1) {
            data_[static_cast<std::size_t>(frame)] += value;
            return;
        }
        // Maps pan to 0 .. pi/2, so the squares of both gains sum to 1; the centre gives about
        // 0.707 a side.
        const double angle = (pan + 1.0) * pi / 4.0;
        data_[static_cast<std::size_t>(frame * 2)] += value * std::cos(angle);
        data_[static_cast<std::size_t>(frame * 2 + 1)] += value * std::sin(angle);
    }

    std::vector<double>& data() { return data_; }

private:
    int channels_;
    bool loops_;
    long frames_;
    std::vector<double> data_;
};

long at(double seconds) { return static_cast<long>(std::lround(seconds * rate)); }
double ramp(double t, double length) { return length <= 0 ? 1.0 : std::min(1.0, t / length); }

// A pitched note: a sum of harmonics under an attack / decay / release shape.
struct Note {
    double hz = 440;
    double gate = 0.1;    // seconds held before the release
    double attack = 0.004;
    double decay = 0;     // time constant of the fall while held; 0 holds level
    double release = 0.05;
    double level = 1;
    double pan = 0;
    double glide = 0;     // semitones of pitch change over the whole note
    // Entry k is the strength of the (k + 1)th multiple of hz.
    std::vector<double> harmonics{1.0};
};

void play(Bus& bus, double start, const Note& n) {
    const double length = n.gate + n.release;
    const long count = at(length);
    const long first = at(start);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = i / rate;
        const double hz = n.hz * std::pow(2.0, n.glide * (t / length) / 12.0);
        // Adding up one step per sample keeps the wave continuous while glide changes hz; phase
        // taken from t and the current hz would overshoot the bend.
        phase += 2 * pi * hz / rate;
        double env = ramp(t, n.attack);
        if (n.decay > 0) env *= std::exp(-t / n.decay);
        if (t > n.gate) env *= std::max(0.0, 1.0 - (t - n.gate) / n.release);
        double s = 0;
        // Harmonics from 18 kHz up are left out: beyond half the sample rate, 22050 Hz, they would
        // fold back as false lower tones.
        for (std::size_t k = 0; k < n.harmonics.size(); ++k)
            if (hz * static_cast<double>(k + 1) < 18000.0) s += n.harmonics[k] * std::sin(phase * static_cast<double>(k + 1));
        bus.add(first + i, s * env * n.level, n.pan);
    }
}

// A falling sine: the body of kicks, thuds and clunks.
void thump(Bus& bus, double start, double fromHz, double toHz, double sweep, double decay, double length, double level,
           double pan = 0) {
    double phase = 0;
    const long first = at(start);
    for (long i = 0; i < at(length); ++i) {
        const double t = i / rate;
        // The pitch nears toHz with time constant sweep: from 140 to 45 Hz with 0.04, it is near
        // 80 Hz after 40 ms.
        phase += 2 * pi * (toHz + (fromHz - toHz) * std::exp(-t / sweep)) / rate;
        bus.add(first + i, std::sin(phase) * std::exp(-t / decay) * ramp(t, 0.002) * level, pan);
    }
}

// A noise burst through a one-pole band: `low` and `high` are filter
// coefficients (0..1) of the two poles that bound it.
void burst(Bus& bus, Noise& noise, double start, double decay, double length, double level, double low, double high,
           double pan = 0) {
    // Both poles start at rest. Each sample draws one noise value, so changing a burst's length
    // also changes later bursts on the same generator.
    double lp1 = 0, lp2 = 0;
    const long first = at(start);
    for (long i = 0; i < at(length); ++i) {
        const double t = i / rate;
        const double x = noise.next();
        lp1 += high * (x - lp1);  // drops what lies above the band
        lp2 += low * (lp1 - lp2); // what lies below it, taken away next
        bus.add(first + i, (lp1 - lp2) * std::exp(-t / decay) * ramp(t, 0.001) * level, pan);
    }
}

// Turns a loop so that it starts where the sound moves least from one sample
// to the next: the same loop, and the seam lies where no step stands out.
void startGently(Bus& bus) {
    auto& d = bus.data();
    const long n = bus.frames();
    const int ch = bus.channels();
    long best = 0;
    double calmest = 1e300;
    for (long i = 0; i < n; ++i) {
        double step = 0;
        for (int c = 0; c < ch; ++c)
            step += std::abs(d[static_cast<std::size_t>(i * ch + c)] - d[static_cast<std::size_t>(((i + n - 1) % n) * ch + c)]);
        if (step < calmest) {
            calmest = step;
            best = i;
        }
    }
    std::rotate(d.begin(), d.begin() + best * ch, d.end());
}

// Scales the mix so its loudest sample sits at peak; at this point only the ratios between levels
// count. It may edit the bus in place, so it comes after all mixing.
Synth::Clip finish(std::string name, Bus& bus, double peak) {
    auto& d = bus.data();
    if (!bus.loops()) {
        // Always end on silence, however a note was cut.
        const long fade = std::min<long>(at(0.004), bus.frames());
        // i counts back from the last frame, which is multiplied by 0; with a 176-frame fade the
        // earliest keeps 175/176. Looping clips skip this, as the dip would sound at every repeat.
        for (long i = 0; i < fade; ++i)
            for (int c = 0; c < bus.channels(); ++c)
                d[static_cast<std::size_t>((bus.frames() - 1 - i) * bus.channels() + c)] *= static_cast<double>(i) / fade;
    }
    double top = 0;
    for (double v : d) top = std::max(top, std::abs(v));
    // Measured after the fade, so the gain fits what is left. A silent bus gets gain 0 instead of
    // a division by zero.
    const double gain = top > 0 ? peak / top : 0;
    Synth::Clip clip;
    clip.name = std::move(name);
    clip.channels = bus.channels();
    clip.loops = bus.loops();
    clip.samples.reserve(d.size());
    for (double v : d) {
        // A peak of 0.7 comes out as 22937.
        const double s = std::clamp(std::round(v * gain * 32767.0), -32768.0, 32767.0);
        clip.samples.push_back(static_cast<std::int16_t>(s));
    }
    return clip;
}

Synth::Clip click() {
    Bus bus(0.05, 1, false);
    Noise noise(0xC11C);
    for (long i = 0; i < bus.frames(); ++i) {
        const double t = i / rate;
        const double tick = std::sin(2 * pi * 1900 * t) * std::exp(-t / 0.006) * ramp(t, 0.0005);
        const double snap = 0.35 * noise.next() * std::exp(-t / 0.0015) * ramp(t, 0.0003);
        bus.add(i, tick + snap);
    }
    return finish("click", bus, 0.7);
}

Synth::Clip hit() {
    Bus bus(0.4, 1, false);
    Noise noise(0x4177);
    thump(bus, 0, 140, 45, 0.04, 0.12, 0.4, 1.0);
    burst(bus, noise, 0, 0.03, 0.2, 1.2, 0.01, 0.12);
    return finish("hit", bus, 0.9);
}

Synth::Clip coin() {
    Bus bus(0.45, 1, false);
    const std::vector<double> bright{1.0, 0.0, 0.3, 0.0, 0.15};
    play(bus, 0.0, {.hz = midiHz(83), .gate = 0.075, .attack = 0.002, .release = 0.02, .harmonics = bright});
    // Starts as the first note's gate closes, overlapping its 20 ms release, and ends at 0.425 s,
    // inside the bus.
    play(bus, 0.075,
         {.hz = midiHz(88), .gate = 0.05, .attack = 0.002, .decay = 0.12, .release = 0.3, .harmonics = bright});
    return finish("coin", bus, 0.8);
}

Synth::Clip gear() {
    Bus bus(0.28, 1, false);
    Noise noise(0x6EA2);
    // One strike in three layers. It holds noise by reference, so the second strike draws fresh
    // values instead of repeating the first.
    auto clunk = [&](double start, double pitch, double level) {
        thump(bus, start, 220 * pitch, 140 * pitch, 0.02, 0.03, 0.15, level);
        burst(bus, noise, start, 0.006, 0.05, 1.5 * level, 0.05, 0.5);
        play(bus, start, {.hz = 2400 * pitch, .gate = 0.0, .attack = 0.0005, .decay = 0.02, .release = 0.08,
                          .level = 0.15 * level});
    };
    clunk(0.0, 1.0, 1.0);
    clunk(0.075, 0.8, 0.6);
    return finish("gear", bus, 0.85);
}

Synth::Clip complete() {
    Bus bus(1.15, 1, false);
    const std::vector<double> warm{1.0, 0.4, 0.2};
    const double steps[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        play(bus, 0.11 * i,
             {.hz = midiHz(steps[i]), .gate = 0.1, .decay = 0.3, .release = 0.1, .level = 0.8, .harmonics = warm});
    for (double n : {84.0, 79.0, 76.0})
        play(bus, 0.33, {.hz = midiHz(n), .gate = 0.45, .decay = 0.5, .release = 0.3, .level = 0.6, .harmonics = warm});
    return finish("complete", bus, 0.85);
}

Synth::Clip fail() {
    Bus bus(1.1, 1, false);
    // Odd harmonics at 1 / (k * k) with alternating signs, the start of a triangle wave's series;
    // zeros stand in for the even ones.
    const std::vector<double> triangle{1.0, 0.0, -1.0 / 9, 0.0, 1.0 / 25, 0.0, -1.0 / 49};
    const double steps[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        play(bus, 0.17 * i, {.hz = midiHz(steps[i]), .gate = 0.15, .attack = 0.006, .release = 0.04, .harmonics = triangle});
    play(bus, 0.51, {.hz = midiHz(64), .gate = 0.4, .attack = 0.006, .release = 0.15, .glide = -1.0, .harmonics = triangle});
    return finish("fail", bus, 0.8);
}

// A band of noise made to loop: filtered twice round the loop, so the
// filters start the second pass where the loop ends and the seam is as
// smooth as the rest. `low` and `high` are one-pole coefficients (0..1).
// `steep` adds a second pole above the band, for a band with no hiss over it.
std::vector<double> loopedBand(long frames, std::uint32_t seed, double low, double high, bool steep = false) {
    Noise noise(seed);
    std::vector<double> raw(static_cast<std::size_t>(frames)), out(raw.size());
    for (double& v : raw) v = noise.next();
    double lp0 = 0, lp1 = 0, lp2 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < raw.size(); ++i) {
            lp0 += high * (raw[i] - lp0);
            lp1 += high * ((steep ? lp0 : raw[i]) - lp1);
            lp2 += low * (lp1 - lp2);
            if (pass == 1) out[i] = lp1 - lp2;
        }
    return out;
}

// The engine at idle, two seconds that the car's voice plays faster as the
// revs rise (up to about three times): a firing note of 40 Hz with its
// harmonics shaped by a warm body and an exhaust resonance near 450 Hz, the
// four cylinders each a little different, and the breath of the exhaust,
// noise pulsed with each firing. Nothing above 3 kHz, so even sped up it
// stays round rather than shrill. Every partial and every pulse completes
// whole cycles in the loop, so it repeats without a seam.
Synth::Clip engineHum() {
    Bus bus(2.0, 1, true);
    const long n = bus.frames();
    constexpr double firing = 40.0;
    const std::vector<double> breath = loopedBand(n, 0xE461, 0.03, 0.2, true);
    Noise phases(0x9A5E);
    struct Partial {
        double hz, level, phase;
    };
    std::vector<Partial> partials;
    for (int k = 1; firing * k < 3000.0; ++k) {
        const double hz = firing * k;
        const double body = 1.0 / (1.0 + std::pow(k / 5.0, 2.0));
        const double exhaust = 0.3 * std::exp(-std::pow((hz - 450.0) / 160.0, 2.0));
        const double rasp = 0.06 * std::exp(-std::pow((hz - 1100.0) / 300.0, 2.0));
        partials.push_back({hz, body + exhaust + rasp, pi * phases.next()});
    }
    for (long i = 0; i < n; ++i) {
        const double t = i / rate;
        // The firing order's unevenness: half and quarter of the firing note.
        const double lope = 1.0 + 0.14 * std::sin(2 * pi * firing / 2 * t) + 0.1 * std::sin(2 * pi * firing / 4 * t + 1.0);
        double tone = 0;
        for (const Partial& p : partials) tone += p.level * std::sin(2 * pi * p.hz * t + p.phase);
        const double pulse = std::pow(0.5 + 0.5 * std::cos(2 * pi * firing * t), 3.0);
        bus.add(i, tone * lope + 2.2 * breath[static_cast<std::size_t>(i)] * pulse * lope);
    }
    startGently(bus);
    return finish("engine", bus, 0.7);
}

// Tyres on the edge of their grip: a note near 1.1 kHz that wavers, over a
// band of hiss. One second that loops (the wavers complete whole cycles).
Synth::Clip tyre() {
    Bus bus(1.0, 1, true);
    const long n = bus.frames();
    const std::vector<double> hiss = loopedBand(n, 0x7E5E, 0.15, 0.5);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = i / rate;
        const double hz = 1100.0 * (1.0 + 0.025 * std::sin(2 * pi * 6 * t) + 0.015 * std::sin(2 * pi * 11 * t + 0.5));
        phase += 2 * pi * hz / rate;
        const double swell = 0.8 + 0.2 * std::sin(2 * pi * 3 * t);
        const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase + 0.4) + 0.08 * std::sin(3 * phase + 1.3);
        bus.add(i, tone * swell * 0.6 + 0.9 * hiss[static_cast<std::size_t>(i)]);
    }
    startGently(bus);
    return finish("tyre", bus, 0.7);
}

// The gearbox taking the next gear: a short dry tick with a little knock
// under it, quieter in character than the interface's click.
Synth::Clip shift() {
    Bus bus(0.06, 1, false);
    Noise noise(0x5A1F);
    thump(bus, 0, 160, 90, 0.01, 0.012, 0.06, 0.8);
    burst(bus, noise, 0, 0.003, 0.03, 1.2, 0.08, 0.45);
    play(bus, 0, {.hz = 1250, .gate = 0.0, .attack = 0.0005, .decay = 0.006, .release = 0.03, .level = 0.35});
    return finish("shift", bus, 0.75);
}

// The reverse warning, gentle: a rounded 880 Hz beep of 0.4 s every second.
Synth::Clip beeper() {
    Bus bus(1.0, 1, true);
    play(bus, 0.05, {.hz = 880, .gate = 0.38, .attack = 0.02, .release = 0.03, .harmonics = {1.0, 0.12, 0.04}});
    return finish("beeper", bus, 0.7);
}

// The parking sensors' beep: short and bright, 1.4 kHz for 80 ms, so a
// beep every 0.15 s still leaves a gap.
Synth::Clip sensor() {
    Bus bus(0.12, 1, false);
    play(bus, 0.0, {.hz = 1400, .gate = 0.07, .attack = 0.004, .release = 0.012, .harmonics = {1.0, 0.1}});
    return finish("sensor", bus, 0.7);
}

// The same note held: the sensors' steady tone, close enough to touch.
Synth::Clip sensorTone() {
    // 700 whole periods in the half second, so the loop joins without a click.
    Bus bus(0.5, 1, true);
    for (long i = 0; i < bus.frames(); ++i) {
        const double phase = 2 * pi * 1400.0 * i / rate + pi / 2; // joined at a crest
        bus.add(i, std::sin(phase) + 0.1 * std::sin(2 * phase));
    }
    return finish("sensortone", bus, 0.6);
}

// Four bars at 96 bpm (10 s): C, Am, F, G with a soft pad, a bass line, a
// plucked arpeggio, and kick, snare and hats.
Synth::Clip music() {
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = 4 * beat;
    // Sixteen beats of 0.625 s make 441000 frames. The last chord's release runs past them and
    // sounds under the first bar.
    Bus bus(4 * bar, 2, true);
    Noise noise(0x3A51C);
    struct Chord {
        double root;
        double pad[3];
    };
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    const std::vector<double> soft{1.0, 0.35, 0.18, 0.09, 0.05, 0.03};
    const std::vector<double> round{1.0, 0.25, 0.1};
    const std::vector<double> bell{1.0, 0.2, 0.0, 0.06};

    for (int b = 0; b < 4; ++b) {
        const Chord& c = chords[b];
        const double t0 = b * bar;
        // Each pad note sounds twice, 5 cents flat and 5 cents sharp, so the pair beats slowly;
        // pans run from -0.75 to 0.75. Gate and release take 2.9 s of a 2.5 s bar, so a chord
        // fades under the next.
        for (int k = 0; k < 3; ++k)
            for (double cents : {-5.0, 5.0})
                play(bus, t0, {.hz = midiHz(c.pad[k] + cents / 100), .gate = bar - 0.1, .attack = 0.35, .release = 0.5,
                               .level = 0.07, .pan = (k - 1) * 0.5 + cents / 20, .harmonics = soft});
        // Start and length are in beats, note in semitones above the root: 12 is the octave, 7 the
        // fifth.
        const struct {
            double beat, len, note;
        } bass[] = {{0, 0.9, 0}, {1.5, 0.4, 12}, {2, 0.9, 7}, {3.5, 0.4, 0}};
        for (const auto& n : bass)
            play(bus, t0 + n.beat * beat, {.hz = midiHz(c.root + n.note), .gate = n.len * beat, .attack = 0.005,
                                           .decay = 0.5, .release = 0.04, .level = 0.32, .harmonics = round});
        const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            play(bus, t0 + e * beat / 2, {.hz = midiHz(c.pad[order[e]] + 12), .gate = 0.02, .attack = 0.003,
                                          .decay = 0.12, .release = 0.25, .level = 0.07, .pan = e % 2 ? 0.35 : -0.35,
                                          .harmonics = bell});
        for (int q = 0; q < 4; ++q) {
            const double tq = t0 + q * beat;
            if (q % 2 == 0) thump(bus, tq, 110, 45, 0.03, 0.15, 0.35, 0.45);
            else {
                burst(bus, noise, tq, 0.05, 0.2, 0.5, 0.08, 0.6, 0.1);
                thump(bus, tq, 200, 180, 0.02, 0.04, 0.12, 0.08, 0.1);
            }
            burst(bus, noise, tq, 0.015, 0.06, 0.12, 0.4, 0.95, 0.3);
            burst(bus, noise, tq + beat / 2, 0.02, 0.07, 0.18, 0.4, 0.95, 0.3);
        }
    }
    // Gentle saturation keeps the kick from setting the loudness of the rest.
    for (double& v : bus.data()) v = std::tanh(v);
    return finish("music", bus, 0.8);
}

struct Recipe {
    const char* name;
    Synth::Clip (*make)();
};
const Recipe recipes[] = {{"click", click}, {"hit", hit},     {"coin", coin},   {"gear", gear},
                          {"complete", complete}, {"fail", fail}, {"engine", engineHum}, {"music", music},
                          {"tyre", tyre},   {"shift", shift}, {"beeper", beeper},
                          {"sensor", sensor}, {"sensortone", sensorTone}};

// Lowest byte first, whatever the machine's own order: 44100 in four bytes is 44 AC 00 00 in hex.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

const std::vector<std::string>& Synth::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const auto& r : recipes) v.emplace_back(r.name);
        return v;
    }();
    return all;
}

Synth::Clip Synth::render(std::string_view name) {
    for (const auto& r : recipes)
        if (name == r.name) return r.make();
    throw std::invalid_argument("no sound clip is called \"" + std::string(name) + "\"");
}

std::vector<std::uint8_t> Synth::wavBytes(const Clip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // This size leaves out its own field and the tag before it, 8 of the 44 header bytes. The
    // click's 2205 samples make 4410 data bytes and 4446 here.
    putLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, channels, 2);
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * channels * 2, 4);
    putLe(out, channels * 2, 2);
    putLe(out, 16, 2);
    tag("data");
    putLe(out, dataBytes, 4);
    for (std::int16_t s : clip.samples) putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

void Synth::writeWav(const Clip& clip, const std::filesystem::path& path) {
    const auto bytes = wavBytes(clip);
    // The temporary file sits beside the target, so the rename need not copy between file systems,
    // and the process id keeps two processes writing one clip apart.
    auto temp = path;
    temp += ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(temp.string() + ": cannot create: " + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show up only here; the check has to
        // follow it.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error(temp.string() + ": write failed");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error(path.string() + ": cannot move the new clip into place: " + ec.message());
    }
}

} // namespace engine::backend
