#pragma once
// A PNG read back for checks: RGB pixels and a few colour questions.

#include <cstdint>
#include <string>
#include <vector>

namespace backendtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class PngImage {
public:
    // Empty (width 0) when the file cannot be read as a PNG.
    explicit PngImage(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    // The mean colour of a square of side 2r+1 around a point.
    Rgb meanAround(int x, int y, int r) const;
    // Distinct colours after dropping the low 3 bits of each channel.
    std::size_t distinctColours() const;
    // Share of pixels (0..1) for which the test holds, in a rectangle.
    template <typename F>
    double share(int x0, int y0, int x1, int y1, F&& test) const {
        long hit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (test(at(x, y))) ++hit;
        return all ? static_cast<double>(hit) / static_cast<double>(all) : 0.0;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

} // namespace backendtest
