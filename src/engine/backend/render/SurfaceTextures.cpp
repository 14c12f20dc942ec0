/*
 * Paints small tiling surface layers from hashed integer noise and returns each with its mipmap
 * chain. build picks a painter by the layer's name; the painter runs one or more passes over a
 * Canvas of plain ints, which may leave 0..255 until store clamps them to bytes, and halve then
 * derives each smaller level. The position of a name in the layers() table is its layer number, so
 * painters, table order and lookups have to stay in step. Fixed seeds make the result the same on
 * every run.
 */
#include "engine/backend/render/SurfaceTextures.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine::backend {
namespace {

constexpr int N = SurfaceTextures::kSize;

// One layer being made: four channels per texel, any range until stored.
struct Canvas {
    // The starting texel changes nothing: brightness 128, no white, no rust, not wet. Painters
    // need only write the channels they use.
    std::vector<std::array<int, 4>> texels = std::vector<std::array<int, 4>>(N * N, {128, 0, 0, 0});
    // The mask wraps coordinates round the layer and works only while N is a power of two: 128
    // becomes 0 and -1 becomes 127.
    std::array<int, 4>& at(int x, int y) { return texels[static_cast<std::size_t>((y & (N - 1)) * N + (x & (N - 1)))]; }
};

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, which this mixing relies on.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0xc2b2ae35u;
    h ^= h >> 15;
    return h;
}

// Fine grain, one value a texel: -range..range.
int grain(int x, int y, std::uint32_t seed, int range) {
    // With range 9 the remainder is 0..18, so the result is -9..9. The cast to int comes before
    // the subtraction, or negative values would wrap.
    return static_cast<int>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) % static_cast<std::uint32_t>(2 * range + 1)) - range;
}

// Value noise 0..255 on a lattice `cell` texels apart that wraps round the
// layer, so the layer tiles. Smoothstep weights in 1/256ths.
int noise(int x, int y, int cell, std::uint32_t seed) {
    // `cell` must divide N for the tiling to hold. At cell 32 the period is 4, so x = 127 lies
    // between lattice columns 3 and 4, and 4 wraps to 0.
    const int period = N / cell;
    const int cx = x / cell, cy = y / cell;
    // Takes 0..255 through the cell to an eased weight: 0 gives 0 and 128 gives 128, flat towards
    // both ends so that cell borders do not show as creases.
    auto smooth = [](int t) { return t * t * (768 - 2 * t) / 65536; };
    const int sx = smooth((x % cell) * 256 / cell), sy = smooth((y % cell) * 256 / cell);
    auto corner = [&](int i, int j) {
        return static_cast<int>(hash(static_cast<std::uint32_t>(i % period), static_cast<std::uint32_t>(j % period), seed) & 255u);
    };
    const int a = corner(cx, cy), b = corner(cx + 1, cy), c = corner(cx, cy + 1), d = corner(cx + 1, cy + 1);
    const int top = a * 256 + (b - a) * sx, bottom = c * 256 + (d - c) * sx;
    return (top * 256 + (bottom - top) * sy) / 65536;
}

// Octaves from `cell` down to `finest`, each half the weight of the last: 0..255.
int fbm(int x, int y, int cell, int finest, std::uint32_t seed) {
    // From 32 down to 8 the cells 32, 16 and 8 weigh 256, 128 and 64, and dividing by their sum,
    // 448, keeps the result in 0..255. `finest` must be at least 1, since c would otherwise halve
    // to 0 and be divided by. Adding c to the seed gives each octave its own lattice.
    int sum = 0, weight = 0, w = 256;
    for (int c = cell; c >= finest; c /= 2, w /= 2) {
        sum += noise(x, y, c, seed + static_cast<std::uint32_t>(c)) * w;
        weight += w;
    }
    return sum / weight;
}

// The callback gets the texel by reference, so a later pass can build on what an earlier one left.
template <class F>
void each(Canvas& c, F f) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) f(x, y, c.at(x, y));
}

// Hair cracks: random walks that turn a little at each step.
void cracks(Canvas& c, int count, int length, std::uint32_t seed) {
    // The eight headings are listed in order round the circle, so a step of one in the index is a
    // turn of 45 degrees.
    static constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int k = 0; k < count; ++k) {
        const std::uint32_t h = hash(static_cast<std::uint32_t>(k), 17u, seed);
        int x = static_cast<int>(h % N), y = static_cast<int>((h >> 8) % N), dir = static_cast<int>((h >> 16) % 8);
        for (int step = 0; step < length; ++step) {
            // A dark core with a fainter edge to the right and below. The walk may leave the layer
            // on any side; at() brings it back in opposite, so cracks tile too.
            c.at(x, y)[0] -= 28;
            c.at(x + 1, y)[0] -= 8;
            c.at(x, y + 1)[0] -= 8;
            const std::uint32_t turn = hash(static_cast<std::uint32_t>(step), static_cast<std::uint32_t>(k), seed + 5u) % 8u;
            // Two of eight outcomes turn, one each way; adding 7 is one step back without going
            // negative.
            if (turn == 0) dir = (dir + 1) % 8;
            else if (turn == 1) dir = (dir + 7) % 8;
            x += dx[dir];
            y += dy[dir];
        }
    }
}

void asphalt(Canvas& c, bool wet) {
    // Wet and dry share these seeds, so both layers have the same stones, stains and cracks and
    // differ only in the wet channel.
    each(c, [](int x, int y, std::array<int, 4>& t) {
        const int patch = fbm(x, y, 32, 8, 11u) - 128;
        t[0] = 128 + patch / 8 + grain(x, y, 12u, 9);
        if (hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 13u) % 41u == 0) t[0] += 22; // a light stone
        // One noise value drives both marks, at opposite ends of its range, so oil and dust never
        // share a texel. A stain of 200 darkens by 18.
        const int stain = fbm(x, y, 64, 16, 14u);
        if (stain > 176) t[0] -= (stain - 176) * 3 / 4; // an oil stain
        if (stain < 76) t[2] = (76 - stain); // dust
    });
    cracks(c, 3, 70, 15u);
    if (!wet) return;
    each(c, [](int x, int y, std::array<int, 4>& t) {
        const int pool = fbm(x, y, 64, 8, 16u);
        // Dry up to 138, then a steep shore: 150 gives 84, and 175 or more is full.
        t[3] = std::clamp((pool - 138) * 7, 0, 255);
    });
}

void paint(Canvas& c) {
    each(c, [](int x, int y, std::array<int, 4>& t) {
        // Worn through where the wheels pass: the asphalt shows.
        const int wear = fbm(x, y, 16, 4, 21u);
        // Wear darkens gradually from 140, by 20 at 160, and beyond 168 drops to a flat 70.
        t[0] = wear > 168 ? 70 : 126 + grain(x, y, 22u, 6) - std::max(0, wear - 140);
        t[2] = std::max(0, (fbm(x, y, 32, 8, 23u) - 150)) * 2;
    });
}

// Square blocks `block` texels wide with dark joints, each block its own tone.
void blocks(Canvas& c, int block, int joint, int spread, std::uint32_t seed) {
    each(c, [=](int x, int y, std::array<int, 4>& t) {
        // `block` should divide N, or the pattern breaks at the layer's edge; 64 gives two blocks
        // each way. Spread 12 gives tones of -12..12.
        const int tone = static_cast<int>(hash(static_cast<std::uint32_t>(x / block), static_cast<std::uint32_t>(y / block), seed) % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
        t[0] = 128 + tone + grain(x, y, seed + 1u, 8) + (fbm(x, y, 32, 8, seed + 2u) - 128) / 8;
        if (x % block < joint || y % block < joint) t[0] -= 30;
    });
}

void grass(Canvas& c) {
    each(c, [](int x, int y, std::array<int, 4>& t) {
        t[0] = 128 + (fbm(x, y, 16, 4, 41u) - 128) / 6 + grain(x, y, 42u, 16);
        const int dry = fbm(x, y, 64, 16, 43u);
        if (dry > 160) t[2] = (dry - 160) * 2;
    });
}

void hedge(Canvas& c) {
    each(c, [](int x, int y, std::array<int, 4>& t) {
        // The coarse noise counts twice the fine one, and dividing by 3 keeps the mix in 0..255.
        const int leaves = (noise(x, y, 8, 51u) * 2 + noise(x, y, 4, 52u)) / 3;
        t[0] = 36 + leaves * 3 / 4 + grain(x, y, 53u, 12);
        if (leaves < 70) t[0] -= 30; // a gap between the clumps
    });
}

void rust(Canvas& c) {
    each(c, [](int x, int y, std::array<int, 4>& t) {
        t[0] = 128 + grain(x, y, 61u, 8) + (fbm(x, y, 32, 8, 62u) - 128) / 5;
        t[2] = std::clamp((fbm(x, y, 32, 4, 63u) - 118) * 3, 0, 230);
        // Rusty texels are also darker, by up to 38 where rust reaches its cap of 230.
        t[0] -= t[2] / 6;
    });
}

void container(Canvas& c) {
    // Ribs across the layer (upright on a container's sides), with rust
    // runs from the bottom edge and where the paint chipped.
    static constexpr int rib[16] = {-30, -12, 8, 18, 22, 22, 18, 8, -12, -30, -20, -6, 0, -6, -20, -34};
    each(c, [](int x, int y, std::array<int, 4>& t) {
        // The profile repeats every 16 texels, eight times across the layer, so it meets itself at
        // the edge.
        t[0] = 128 + rib[x % 16] + grain(x, y, 71u, 6) + (fbm(x, y, 32, 8, 72u) - 128) / 8;
        // Each streak is 3 texels wide with its own length, 0..39. A run of 30 starts at 180 on
        // the bottom row and fades by 6 a row.
        const int run = static_cast<int>(hash(static_cast<std::uint32_t>(x / 3), 0u, 73u) % 40u);
        int r = y < run ? (run - y) * 6 : 0;
        // The stronger of streak and chip wins; they do not add up.
        r = std::max(r, (fbm(x, y, 16, 4, 74u) - 185) * 6);
        t[2] = std::clamp(r, 0, 220);
    });
}

void cone(Canvas& c) {
    // Around the cone along x, up it along y (0 the foot): a white band
    // above the middle, road dirt near the foot, the plastic's faint grain.
    each(c, [](int x, int y, std::array<int, 4>& t) {
        t[0] = 132 + grain(x, y, 81u, 4);
        if (y >= 36 && y < 52) t[1] = 240;
        if (y < 14) t[2] = (14 - y) * 10 + (noise(x, y, 8, 82u) - 128) / 4;
        // The noise can take as much as 32 off, more than the 10 that dirt has left at y = 13.
        t[2] = std::max(t[2], 0);
    });
}

std::vector<std::uint8_t> store(const Canvas& c) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(N * N * 4));
    for (std::size_t i = 0; i < c.texels.size(); ++i)
        for (int k = 0; k < 4; ++k) out[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::clamp(c.texels[i][k], 0, 255));
    return out;
}

// The next level down: each texel the rounded mean of four.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& in, int size) {
    // Needs an even size. The + 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11, not 10.
    const int half = size / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half * half * 4));
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int k = 0; k < 4; ++k) {
                auto px = [&](int dx, int dy) { return in[static_cast<std::size_t>(((2 * y + dy) * size + 2 * x + dx) * 4 + k)]; };
                out[static_cast<std::size_t>((y * half + x) * 4 + k)] =
                    static_cast<std::uint8_t>((px(0, 0) + px(1, 0) + px(0, 1) + px(1, 1) + 2) / 4);
            }
    return out;
}

} // namespace

const std::vector<SurfaceLayer>& SurfaceTextures::layers() {
    // A row's index is its layer in the texture array. A new row also needs a branch in build(),
    // which otherwise throws for it.
    static const std::vector<SurfaceLayer> all{
        {"asphalt", 6.0f}, {"wet asphalt", 6.0f}, {"paint", 2.0f},    {"kerb", 1.0f},      {"grass", 3.0f},
        {"hedge", 1.5f},   {"concrete", 4.0f},    {"rust", 2.0f},     {"container", 2.5f}, {"cone", 0.0f},
    };
    return all;
}

int SurfaceTextures::layerOf(const std::string& name) {
    if (name.empty()) return -1;
    const auto& all = layers();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (name == all[i].name) return static_cast<int>(i);
    return -1;
}

std::vector<std::vector<std::uint8_t>> SurfaceTextures::build(int layer) {
    Canvas c;
    // An index outside the table becomes an empty name, which matches no branch and ends in the
    // throw below.
    const std::string name = layer >= 0 && layer < static_cast<int>(layers().size()) ? layers()[static_cast<std::size_t>(layer)].name : "";
    if (name == "asphalt") asphalt(c, false);
    else if (name == "wet asphalt") asphalt(c, true);
    else if (name == "paint") paint(c);
    else if (name == "kerb") blocks(c, 64, 3, 12, 31u);
    else if (name == "grass") grass(c);
    else if (name == "hedge") hedge(c);
    else if (name == "concrete") blocks(c, 64, 2, 8, 91u);
    else if (name == "rust") rust(c);
    else if (name == "container") container(c);
    else if (name == "cone") cone(c);
    else throw std::out_of_range("no surface layer " + std::to_string(layer));
    std::vector<std::vector<std::uint8_t>> levels{store(c)};
    // Seven halvings after the full size make eight levels, the number kLevels promises to the
    // texture storage.
    for (int size = N; size > 1; size /= 2) levels.push_back(halve(levels.back(), size));
    return levels;
}

} // namespace engine::backend
