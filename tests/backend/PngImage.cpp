/*
 * Decodes a picture file once, in the constructor, into a packed row-by-row RGB array that answers
 * every later question, so the file is not opened again. The mean goes through the clamped
 * single-pixel lookup, while the colour count walks the raw bytes.
 */
#include "backend/PngImage.h"

#include <algorithm>
#include <stb/stb_image.h>
#include <unordered_set>

namespace backendtest {

PngImage::PngImage(const std::string& path) {
    int channels = 0;
    // Asking stb for 3 channels gives three bytes per pixel even for files with alpha or grey, as
    // the index arithmetic below needs.
    unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (!data) {
        width_ = height_ = 0;
        return;
    }
    rgb_.assign(data, data + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    stbi_image_free(data);
}

Rgb PngImage::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Rgb PngImage::meanAround(int x, int y, int r) const {
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx, ++n) {
            const Rgb c = at(x + dx, y + dy);
            sr += c.r;
            sg += c.g;
            sb += c.b;
        }
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

std::size_t PngImage::distinctColours() const {
    std::unordered_set<std::uint32_t> seen;
    // Packs five bits per channel into one 15-bit key: red values 0 and 7 count as one colour, 8
    // as another.
    for (std::size_t i = 0; i + 2 < rgb_.size(); i += 3)
        seen.insert((static_cast<std::uint32_t>(rgb_[i] >> 3) << 10) | (static_cast<std::uint32_t>(rgb_[i + 1] >> 3) << 5) |
                    static_cast<std::uint32_t>(rgb_[i + 2] >> 3));
    return seen.size();
}

} // namespace backendtest
