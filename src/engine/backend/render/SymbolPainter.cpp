/*
 * Draws named symbols as filled shapes and strokes into an ImGui draw list, scaled to fit a box. A
 * name, with any "-off" ending removed, is looked up in a table of drawing functions that work in
 * unit coordinates; a Frame turns those into pixels. The same function runs twice when an outline
 * is wanted: first widened in the outline colour, then at true size on top. The Frame's `grow`
 * carries that difference, so shape helpers have to honour it and drawers use it to tell the
 * passes apart.
 */
#include "engine/backend/render/SymbolPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <imgui.h>
#include <string>
#include <vector>

namespace engine::backend {
namespace {

constexpr float kPi = 3.14159265358979f;

// Shade scales the colour but not the alpha. Channels are clamped to 0..1 and rounded to nearest,
// so 0.5 becomes 128.
ImU32 pack(Color c, float shade = 1.0f) {
    auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r * shade), ch(c.g * shade), ch(c.b * shade), ch(c.a));
}

// Unit coordinates (0..1, y down) inside the symbol's square.
struct Frame {
    ImDrawList& list;
    float x, y, s;
    ImVec2 offset{0, 0}; // shifts every shape (outline copies)
    float grow = 0;      // widens every shape, in pixels
    // With x = 10 and s = 40, u = 0.5 lands on pixel 30 before the offset.
    ImVec2 p(float u, float v) const { return {x + u * s + offset.x, y + v * s + offset.y}; }
    float len(float u) const { return u * s; }
};

void rect(Frame& f, float u0, float v0, float u1, float v1, ImU32 col, float rounding = 0) {
    // Expects u0 <= u1 and v0 <= v1, as growing pushes the first corner up and left and the second
    // down and right. The rounding grows as well, which keeps the border even round the corners.
    const ImVec2 a = f.p(u0, v0), b = f.p(u1, v1);
    f.list.AddRectFilled({a.x - f.grow, a.y - f.grow}, {b.x + f.grow, b.y + f.grow}, col, f.len(rounding) + f.grow);
}

void circle(Frame& f, float u, float v, float r, ImU32 col) {
    // The segment count follows the radius in pixels: small dots get at least 12, large discs no
    // more than 48.
    f.list.AddCircleFilled(f.p(u, v), f.len(r) + f.grow, col, std::clamp(static_cast<int>(f.len(r)), 12, 48));
}

void ring(Frame& f, float u, float v, float r, float thickness, ImU32 col) {
    // `r` is the middle of the band, so radius 0.27 with thickness 0.17 covers 0.185 to 0.355.
    // Growing adds to both sides, hence twice.
    f.list.AddCircle(f.p(u, v), f.len(r), col, std::clamp(static_cast<int>(f.len(r)), 16, 64), f.len(thickness) + 2 * f.grow);
}

void line(Frame& f, float u0, float v0, float u1, float v1, float thickness, ImU32 col, bool roundEnds = true) {
    f.list.AddLine(f.p(u0, v0), f.p(u1, v1), col, f.len(thickness) + 2 * f.grow);
    if (roundEnds) {
        // Half the thickness as radius, plus the grow that circle() adds itself, matches the
        // widened stroke exactly.
        circle(f, u0, v0, thickness * 0.5f, col);
        circle(f, u1, v1, thickness * 0.5f, col);
    }
}

// Fills a convex polygon given in either winding; the points come by value because they may be
// reversed here. There must be at least one point, as the centre is their mean.
void convex(Frame& f, std::vector<ImVec2> unit, ImU32 col) {
    // Clockwise on screen for ImGui's anti-aliased fill; grown from the centroid.
    ImVec2 c{0, 0};
    for (auto& q : unit) c = {c.x + q.x, c.y + q.y};
    c = {c.x / unit.size(), c.y / unit.size()};
    float area = 0;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const ImVec2& a = unit[i];
        const ImVec2& b = unit[(i + 1) % unit.size()];
        // Twice the signed area. With y down a positive sum is clockwise: (0,0), (1,0), (1,1) goes
        // right, then down, and gives 1.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(unit.begin(), unit.end());
    std::vector<ImVec2> pts;
    pts.reserve(unit.size());
    for (const auto& q : unit) {
        ImVec2 pt = f.p(q.x, q.y);
        // Each corner moves `grow` pixels straight away from the centre, so the edges move
        // somewhat less: on a square about 0.7 of it.
        if (f.grow > 0) {
            const ImVec2 pc = f.p(c.x, c.y);
            const float dx = pt.x - pc.x, dy = pt.y - pc.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A corner lying on the centre has no direction to move in and stays, which avoids
            // dividing by zero.
            if (d > 0) pt = {pt.x + dx / d * f.grow, pt.y + dy / d * f.grow};
        }
        pts.push_back(pt);
    }
    f.list.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
}

std::vector<ImVec2> starPoints(float cu, float cv, float outer, float inner) {
    std::vector<ImVec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, since -90 degrees points up with y
        // down. Even ones are tips and odd ones notches.
        const float a = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cu + std::cos(a) * r, cv + std::sin(a) * r});
    }
    return pts;
}

// A star is concave: fill it as a fan of triangles from its centre without
// edge smoothing (no seams), then smooth only its outer edge.
void filledStar(Frame& f, float cu, float cv, float outer, float inner, ImU32 col) {
    // The radii are in units, so the pixel grow is divided by the scale that p() multiplies back
    // in.
    const auto pts = starPoints(cu, cv, outer + f.grow / f.s, inner + f.grow / f.s);
    // The flags belong to the caller's draw list. They are put back after the fan, or whatever is
    // drawn next would lose its smooth edges.
    const ImDrawListFlags saved = f.list.Flags;
    f.list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ImVec2& a = pts[i];
        const ImVec2& b = pts[(i + 1) % pts.size()];
        f.list.AddTriangleFilled(f.p(cu, cv), f.p(a.x, a.y), f.p(b.x, b.y), col);
    }
    f.list.Flags = saved;
    std::vector<ImVec2> edge;
    for (const auto& q : pts) edge.push_back(f.p(q.x, q.y));
    f.list.AddPolyline(edge.data(), static_cast<int>(edge.size()), col, ImDrawFlags_Closed, 1.0f);
}

void ellipse(Frame& f, float cu, float cv, float ru, float rv, float angle, ImU32 col) {
    std::vector<ImVec2> pts;
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < 24; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 24.0f;
        const float px = std::cos(t) * ru, py = std::sin(t) * rv;
        // Turns each point by `angle` before moving it to the centre. Positive is clockwise on
        // screen, so the note heads' -0.35 lifts their right side.
        pts.push_back({cu + px * ca - py * sa, cv + px * sa + py * ca});
    }
    convex(f, pts, col);
}

void arc(Frame& f, float cu, float cv, float r, float a0, float a1, float thickness, ImU32 col) {
    // Angles start at the right and run clockwise on screen, so pi to 2 pi is the upper half, as
    // the lock's shackle uses it.
    f.list.PathArcTo(f.p(cu, cv), f.len(r), a0, a1, 24);
    f.list.PathStroke(col, 0, f.len(thickness) + 2 * f.grow);
}

// Rotates unit points about the centre by quarter turns (arrows).
ImVec2 turn(ImVec2 q, int quarters) {
    // One quarter takes the tip at (0.90, 0.50) to (0.50, 0.90), pointing down; two point left and
    // three up.
    for (int i = 0; i < quarters; ++i) q = {1.0f - q.y, q.x};
    return q;
}

void arrow(Frame& f, int quarters, ImU32 col) {
    // Pointing right, then turned. Shaft and head meet without overlapping and
    // the outline runs round the whole arrow, so a see-through arrow has no
    // darker seam or brighter band where the two pieces join.
    auto t = [&](float u, float v) { return turn({u, v}, quarters); };
    // In the outline pass only the contour is stroked, nothing filled. The stroke is centred on
    // the edge, so `grow` pixels of it show outside the arrow.
    if (f.grow > 0) {
        const ImVec2 outline[] = {t(0.12f, 0.39f), t(0.48f, 0.39f), t(0.48f, 0.14f), t(0.90f, 0.50f),
                                  t(0.48f, 0.86f), t(0.48f, 0.61f), t(0.12f, 0.61f)};
        std::vector<ImVec2> px;
        for (const ImVec2& q : outline) px.push_back(f.p(q.x, q.y));
        f.list.AddPolyline(px.data(), static_cast<int>(px.size()), col, ImDrawFlags_Closed, 2 * f.grow);
        return;
    }
    // The shaft ends at 0.48, exactly where the head begins.
    convex(f, {t(0.12f, 0.39f), t(0.48f, 0.39f), t(0.48f, 0.61f), t(0.12f, 0.61f)}, col);
    convex(f, {t(0.48f, 0.14f), t(0.90f, 0.50f), t(0.48f, 0.86f)}, col);
}

using Drawer = std::function<void(Frame&, ImU32 main, ImU32 detail)>;

// Later shapes cover earlier ones, so the order inside a drawer matters. In the outline pass both
// colours are the outline's and details are mostly skipped by testing `grow`, since the body
// painted afterwards would hide them. A name here must not end in "-off": base() strips that
// ending before the lookup. The table is built once on first use.
const std::vector<std::pair<std::string, Drawer>>& drawers() {
    static const std::vector<std::pair<std::string, Drawer>> table{
        {"hand",
         [](Frame& f, ImU32 c, ImU32 d) {
             rect(f, 0.30f, 0.03f, 0.47f, 0.62f, c, 0.085f);  // index finger, pointing up
             rect(f, 0.46f, 0.38f, 0.62f, 0.64f, c, 0.08f);   // middle
             rect(f, 0.61f, 0.42f, 0.75f, 0.66f, c, 0.07f);   // ring
             rect(f, 0.74f, 0.48f, 0.86f, 0.70f, c, 0.06f);   // little
             rect(f, 0.30f, 0.50f, 0.86f, 0.90f, c, 0.16f);   // palm
             line(f, 0.33f, 0.74f, 0.14f, 0.50f, 0.15f, c);   // thumb
             rect(f, 0.36f, 0.86f, 0.80f, 0.99f, c, 0.03f);   // cuff
             // Dark lines drawn last, over the palm, part the fingers and mark the cuff, which
             // would otherwise merge into one patch.
             if (f.grow == 0) {
                 line(f, 0.47f, 0.50f, 0.47f, 0.62f, 0.018f, d, false);
                 line(f, 0.615f, 0.52f, 0.615f, 0.63f, 0.018f, d, false);
                 line(f, 0.745f, 0.56f, 0.745f, 0.66f, 0.018f, d, false);
                 line(f, 0.37f, 0.86f, 0.79f, 0.86f, 0.018f, d, false);
             }
         }},
        {"lock",
         [](Frame& f, ImU32 c, ImU32 d) {
             // The half circle ends at 0.31 and 0.69 across, where the two straight legs take over
             // and run down behind the body's top edge at 0.46.
             arc(f, 0.5f, 0.40f, 0.19f, kPi, 2 * kPi, 0.09f, c);
             line(f, 0.31f, 0.40f, 0.31f, 0.50f, 0.09f, c, false);
             line(f, 0.69f, 0.40f, 0.69f, 0.50f, 0.09f, c, false);
             rect(f, 0.18f, 0.46f, 0.82f, 0.93f, c, 0.08f);
             if (f.grow == 0) {
                 circle(f, 0.5f, 0.63f, 0.065f, d);
                 convex(f, {{0.47f, 0.64f}, {0.53f, 0.64f}, {0.55f, 0.80f}, {0.45f, 0.80f}}, d);
             }
         }},
        {"star", [](Frame& f, ImU32 c, ImU32) { filledStar(f, 0.5f, 0.53f, 0.48f, 0.19f, c); }},
        {"star-empty",
         [](Frame& f, ImU32 c, ImU32) {
             // Slightly smaller than the filled star: half the stroke lies outside the contour,
             // which brings the two to about the same size.
             auto pts = starPoints(0.5f, 0.53f, 0.45f, 0.18f);
             std::vector<ImVec2> px;
             for (auto& q : pts) px.push_back(f.p(q.x, q.y));
             f.list.AddPolyline(px.data(), static_cast<int>(px.size()), c, ImDrawFlags_Closed, f.len(0.065f) + 2 * f.grow);
         }},
        {"arrow-right", [](Frame& f, ImU32 c, ImU32) { arrow(f, 0, c); }},
        {"arrow-down", [](Frame& f, ImU32 c, ImU32) { arrow(f, 1, c); }},
        {"arrow-left", [](Frame& f, ImU32 c, ImU32) { arrow(f, 2, c); }},
        {"arrow-up", [](Frame& f, ImU32 c, ImU32) { arrow(f, 3, c); }},
        {"pause",
         [](Frame& f, ImU32 c, ImU32) {
             rect(f, 0.22f, 0.14f, 0.42f, 0.86f, c, 0.05f);
             rect(f, 0.58f, 0.14f, 0.78f, 0.86f, c, 0.05f);
         }},
        {"play", [](Frame& f, ImU32 c, ImU32) { convex(f, {{0.26f, 0.12f}, {0.88f, 0.50f}, {0.26f, 0.88f}}, c); }},
        {"gear",
         [](Frame& f, ImU32 c, ImU32) {
             ring(f, 0.5f, 0.5f, 0.27f, 0.17f, c);
             // Teeth start at 0.30, inside the ring's outer edge of 0.355, so no gap shows. The
             // angle narrows from 0.22 to 0.14 as the radius grows, which leaves both ends about
             // 0.13 wide and the sides nearly parallel.
             for (int i = 0; i < 8; ++i) {
                 const float a = static_cast<float>(i) * kPi / 4.0f;
                 auto at = [&](float r, float da) {
                     return ImVec2{0.5f + std::cos(a + da) * r, 0.5f + std::sin(a + da) * r};
                 };
                 convex(f, {at(0.30f, -0.22f), at(0.47f, -0.14f), at(0.47f, 0.14f), at(0.30f, 0.22f)}, c);
             }
         }},
        {"camera",
         [](Frame& f, ImU32 c, ImU32 d) {
             rect(f, 0.34f, 0.16f, 0.64f, 0.34f, c, 0.05f);
             rect(f, 0.06f, 0.26f, 0.94f, 0.84f, c, 0.10f);
             if (f.grow == 0) {
                 // The ring covers 0.15 to 0.21 and the disc ends at 0.09, so a band of the body
                 // colour stays visible between them.
                 ring(f, 0.5f, 0.55f, 0.18f, 0.06f, d);
                 circle(f, 0.5f, 0.55f, 0.09f, d);
                 circle(f, 0.80f, 0.38f, 0.04f, d);
             }
         }},
        {"view-chase", // a car seen from behind
         [](Frame& f, ImU32 c, ImU32 d) {
             // The cabin reaches 0.47 while the body starts at 0.45; the overlap keeps a seam from
             // showing.
             convex(f, {{0.24f, 0.47f}, {0.32f, 0.20f}, {0.68f, 0.20f}, {0.76f, 0.47f}}, c);
             rect(f, 0.08f, 0.45f, 0.92f, 0.78f, c, 0.08f);
             rect(f, 0.14f, 0.74f, 0.32f, 0.92f, c, 0.04f);
             rect(f, 0.68f, 0.74f, 0.86f, 0.92f, c, 0.04f);
             if (f.grow == 0) {
                 rect(f, 0.35f, 0.26f, 0.65f, 0.42f, d, 0.03f);
                 rect(f, 0.14f, 0.54f, 0.30f, 0.63f, d, 0.02f);
                 rect(f, 0.70f, 0.54f, 0.86f, 0.63f, d, 0.02f);
             }
         }},
        {"view-top", // a car seen from above, nose up
         [](Frame& f, ImU32 c, ImU32 d) {
             rect(f, 0.29f, 0.06f, 0.71f, 0.94f, c, 0.12f);
             if (f.grow == 0) {
                 rect(f, 0.35f, 0.30f, 0.65f, 0.42f, d, 0.03f);
                 rect(f, 0.37f, 0.70f, 0.63f, 0.79f, d, 0.03f);
             }
         }},
        {"check",
         [](Frame& f, ImU32 c, ImU32) {
             // Both strokes share the point (0.39, 0.78), where their round ends form a smooth
             // elbow.
             line(f, 0.14f, 0.53f, 0.39f, 0.78f, 0.15f, c);
             line(f, 0.39f, 0.78f, 0.87f, 0.25f, 0.15f, c);
         }},
        {"coin",
         [](Frame& f, ImU32 c, ImU32 d) {
             // The largest disc takes the detail colour, so it is the dark rim. It is drawn in
             // both passes because it also carries the outline; the face and star lie wholly
             // inside it.
             circle(f, 0.5f, 0.5f, 0.47f, d);
             if (f.grow == 0) {
                 circle(f, 0.5f, 0.5f, 0.38f, c);
                 filledStar(f, 0.5f, 0.52f, 0.22f, 0.09f, d);
             }
         }},
        {"music",
         [](Frame& f, ImU32 c, ImU32) {
             ellipse(f, 0.29f, 0.78f, 0.14f, 0.10f, -0.35f, c);
             ellipse(f, 0.73f, 0.68f, 0.14f, 0.10f, -0.35f, c);
             // The stems stand at the right side of each head, and the slanted beam follows their
             // tops, from 0.20 to 0.10.
             rect(f, 0.365f, 0.20f, 0.425f, 0.78f, c);
             rect(f, 0.805f, 0.10f, 0.865f, 0.68f, c);
             convex(f, {{0.365f, 0.20f}, {0.865f, 0.10f}, {0.865f, 0.25f}, {0.365f, 0.35f}}, c);
         }},
        {"sfx",
         [](Frame& f, ImU32 c, ImU32) {
             rect(f, 0.08f, 0.36f, 0.28f, 0.64f, c, 0.03f);
             convex(f, {{0.26f, 0.36f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.26f, 0.64f}}, c);
             // Two arcs round one centre, each reaching about 49 degrees above and below the
             // horizontal.
             arc(f, 0.50f, 0.5f, 0.18f, -0.85f, 0.85f, 0.07f, c);
             arc(f, 0.50f, 0.5f, 0.34f, -0.85f, 0.85f, 0.07f, c);
         }},
        {"wheel",
         [](Frame& f, ImU32 c, ImU32) {
             ring(f, 0.5f, 0.5f, 0.40f, 0.11f, c);
             circle(f, 0.5f, 0.5f, 0.13f, c);
             // The flat spoke ends are hidden: the outer one lies mid-rim, 0.40 from the centre,
             // and the inner one, at 0.10, under the hub of radius 0.13.
             line(f, 0.10f, 0.47f, 0.40f, 0.50f, 0.10f, c, false);
             line(f, 0.90f, 0.47f, 0.60f, 0.50f, 0.10f, c, false);
             line(f, 0.5f, 0.60f, 0.5f, 0.90f, 0.13f, c, false);
         }},
        {"pedal",
         [](Frame& f, ImU32 c, ImU32 d) {
             convex(f, {{0.30f, 0.06f}, {0.70f, 0.06f}, {0.78f, 0.94f}, {0.22f, 0.94f}}, c);
             // The ridges lie inside the plate, so they add nothing to its outline.
             if (f.grow == 0)
                 for (float v : {0.26f, 0.42f, 0.58f, 0.74f}) line(f, 0.34f, v, 0.66f, v, 0.05f, d);
         }},
        {"close",
         [](Frame& f, ImU32 c, ImU32) {
             line(f, 0.22f, 0.22f, 0.78f, 0.78f, 0.15f, c);
             line(f, 0.78f, 0.22f, 0.22f, 0.78f, 0.15f, c);
         }},
    };
    return table;
}

// An exact, case-sensitive match, or null. The pointer stays good because the table is static and
// const.
const Drawer* find(std::string_view symbol) {
    for (const auto& [name, drawer] : drawers())
        if (name == symbol) return &drawer;
    return nullptr;
}

// "music-off" gives "music" with `struck` set. A bare "-off" is left whole, since stripping it
// would leave no name. The result views the caller's characters and must not outlive them.
std::string_view base(std::string_view symbol, bool& struck) {
    constexpr std::string_view off = "-off";
    struck = symbol.size() > off.size() && symbol.substr(symbol.size() - off.size()) == off;
    return struck ? symbol.substr(0, symbol.size() - off.size()) : symbol;
}

} // namespace

bool SymbolPainter::known(std::string_view symbol) {
    // Parses the name just as paint() does, so it answers true for the names that paint() draws.
    bool struck = false;
    return find(base(symbol, struck)) != nullptr;
}

bool SymbolPainter::paint(ImDrawList& list, std::string_view symbol, float x, float y, float w, float h, Color color,
                          Color outline) {
    bool struck = false;
    const Drawer* drawer = find(base(symbol, struck));
    // An unknown name leaves the list untouched, so the caller can draw something else instead.
    if (!drawer) return false;
    // The symbol stays square and is centred: in a 60 by 40 box s is 40 and x moves in by 10.
    const float s = std::min(w, h);
    Frame f{list, x + (w - s) * 0.5f, y + (h - s) * 0.5f, s};
    const ImU32 main = pack(color);
    // Details (keyholes, lenses, ridges) are the same colour, darker.
    const ImU32 detail = pack(Color{color.r, color.g, color.b, color.a}, 0.45f);
    // A bar from the lower left to the upper right corner, in the same unit coordinates as the
    // symbols.
    auto strike = [&](Frame& fr, ImU32 c) { line(fr, 0.12f, 0.88f, 0.88f, 0.12f, 0.09f, c); };
    if (outline.a > 0) {
        const ImU32 ring = pack(outline);
        // The outline scales with the symbol, 3.5 pixels at 100, but is never thinner than 1.5,
        // which holds below about 43.
        f.grow = std::max(1.5f, s * 0.035f);
        (*drawer)(f, ring, ring);
        // The bar's outline goes in before the body, so the symbol covers it and only the bar
        // itself crosses on top.
        if (struck) strike(f, ring);
        // Must be 0 again before the second call, or the body would be as wide as the outline and
        // the details left out.
        f.grow = 0;
    }
    (*drawer)(f, main, detail);
    if (struck) strike(f, main);
    return true;
}

} // namespace engine::backend
