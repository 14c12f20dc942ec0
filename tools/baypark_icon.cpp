// baypark_icon [--maskable] FOLDER SIZE...: draws the game's launcher icon
// (a white parking "P" on a blue road-sign square with a yellow bay line) as
// FOLDER/<size>x<size>/baypark.png for each size. The build runs it for the
// hicolor sizes it installs; packaging/baypark.svg is the same picture.
//
// --maskable draws the phone's version instead, baypark-maskable.png: the
// blue to every edge and the sign's picture shrunk into the safe zone (the
// circle of 40 % of the size about the centre that every launcher's mask
// keeps), for home screens that cut their own shape.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded box centred at (cx, cy) with half sizes hx, hy.
float box(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::abs(x - cx) - hx + radius, qy = std::abs(y - cy) - hy + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The picture on a 0..1 square, back to front.
Rgba shade(float x, float y) {
    Rgba c{0, 0, 0, 0};
    auto over = [&](Rgba top, bool inside) {
        if (!inside) return;
        c = Rgba{top.r * top.a + c.r * (1 - top.a), top.g * top.a + c.g * (1 - top.a), top.b * top.a + c.b * (1 - top.a),
                 top.a + c.a * (1 - top.a)};
    };
    over({0.12f, 0.36f, 0.85f, 1}, box(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.12f) < 0);      // the sign
    over({1, 1, 1, 1}, std::abs(box(x, y, 0.5f, 0.5f, 0.40f, 0.40f, 0.08f)) < 0.018f);  // its rim
    over({1, 1, 1, 1}, box(x, y, 0.36f, 0.47f, 0.065f, 0.27f, 0.02f) < 0);            // P: the stem
    // P: the bowl, a rounded box with a rounded hole, joined to the stem.
    const bool bowl = box(x, y, 0.47f, 0.36f, 0.17f, 0.16f, 0.15f) < 0 && box(x, y, 0.47f, 0.36f, 0.065f, 0.075f, 0.06f) > 0;
    over({1, 1, 1, 1}, bowl && x > 0.33f);
    over({1.0f, 0.82f, 0.15f, 1}, box(x, y, 0.5f, 0.82f, 0.26f, 0.028f, 0.02f) < 0);  // the bay line
    return c;
}

// The sign's picture at this scale about the centre keeps every part of
// it, the rim's corners too, within the safe circle of radius 0.4.
constexpr float kMaskableScale = 0.7f;
constexpr Rgba kSignBlue{0.12f, 0.36f, 0.85f, 1};

Rgba shadeMaskable(float x, float y) {
    const Rgba top = shade(0.5f + (x - 0.5f) / kMaskableScale, 0.5f + (y - 0.5f) / kMaskableScale);
    return Rgba{top.r * top.a + kSignBlue.r * (1 - top.a), top.g * top.a + kSignBlue.g * (1 - top.a),
                top.b * top.a + kSignBlue.b * (1 - top.a), 1};
}

} // namespace

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    const int first = maskable ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: baypark_icon [--maskable] FOLDER SIZE...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::cerr << "baypark_icon: size " << argv[i] << " is not between 16 and 1024\n";
            return 2;
        }
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
        constexpr int kSamples = 4; // per side, for smooth edges
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                Rgba sum{0, 0, 0, 0};
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float x = (px + (sx + 0.5f) / kSamples) / size, y = (py + (sy + 0.5f) / kSamples) / size;
                        const Rgba s = maskable ? shadeMaskable(x, y) : shade(x, y);
                        sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                    }
                unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
                const float a = sum.a / (kSamples * kSamples);
                auto ch = [&](float premultiplied) {
                    const float v = sum.a > 0 ? premultiplied / sum.a : 0.0f;
                    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                };
                out[0] = ch(sum.r);
                out[1] = ch(sum.g);
                out[2] = ch(sum.b);
                out[3] = static_cast<unsigned char>(std::lround(a * 255));
            }
        const std::filesystem::path dir = folder / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / (maskable ? "baypark-maskable.png" : "baypark.png")).string();
        if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::cerr << "baypark_icon: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
