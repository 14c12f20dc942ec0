#pragma once
// The part of the window a frame has to draw again: nothing, a few boxes
// of pixels, or everything. Boxes are in GL window pixels (origin at the
// bottom left), half-open: x0 <= x < x1.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace engine::backend {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
    PixelBox united(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelBox clipped(int width, int height) const {
        PixelBox b{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
        return b.empty() ? PixelBox{} : b;
    }
    PixelBox grown(int pixels) const { return empty() ? *this : PixelBox{x0 - pixels, y0 - pixels, x1 + pixels, y1 + pixels}; }
    bool operator==(const PixelBox&) const = default;
};

// Up to four boxes: the turntable car and a pulsing button at the other
// side of the screen are two small boxes, not one big one. A box joins
// another when the pair's bounding box wastes little; a fifth box merges
// the two that waste least.
class Damage {
public:
    static constexpr std::size_t kMaxBoxes = 4;

    static Damage everything() {
        Damage d;
        d.full_ = true;
        return d;
    }
    bool full() const { return full_; }
    bool none() const { return !full_ && count_ == 0; }
    void add(const Damage& o) {
        if (o.full_) *this = everything();
        for (std::size_t i = 0; i < o.count_ && !full_; ++i) add(o.boxes_[i]);
    }
    void add(const PixelBox& b) {
        if (full_ || b.empty()) return;
        boxes_[count_++] = b;
        // Join pairs while one is cheap; then keep within the limit.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < count_ && !joined; ++i)
                for (std::size_t j = i + 1; j < count_ && !joined; ++j)
                    if (waste(i, j) * 4 <= boxes_[i].area() + boxes_[j].area()) {
                        join(i, j);
                        joined = true;
                    }
        }
        while (count_ > kMaxBoxes) {
            std::size_t bi = 0, bj = 1;
            for (std::size_t i = 0; i < count_; ++i)
                for (std::size_t j = i + 1; j < count_; ++j)
                    if (waste(i, j) < waste(bi, bj)) bi = i, bj = j;
            join(bi, bj);
        }
    }
    // The boxes to draw in a window of this size, none overlapping the
    // window's edge; one box of the whole window when full.
    std::vector<PixelBox> regions(int width, int height) const {
        std::vector<PixelBox> out;
        if (full_) {
            out.push_back({0, 0, width, height});
            return out;
        }
        for (std::size_t i = 0; i < count_; ++i)
            if (const PixelBox b = boxes_[i].clipped(width, height); !b.empty()) out.push_back(b);
        return out;
    }

private:
    long waste(std::size_t i, std::size_t j) const {
        return boxes_[i].united(boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
    }
    void join(std::size_t i, std::size_t j) {
        boxes_[i] = boxes_[i].united(boxes_[j]);
        boxes_[j] = boxes_[--count_];
    }

    bool full_ = false;
    std::array<PixelBox, kMaxBoxes + 1> boxes_{}; // one more while adding
    std::size_t count_ = 0;
};

} // namespace engine::backend
