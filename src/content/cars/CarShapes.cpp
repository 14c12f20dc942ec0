/*
 * Models each body style as cross-sections swept along z, from a table of measures in metres.
 * makeShapes reads the measures through carShapeOf, then builds the lower body, glass, roof and
 * bumpers to fit one another. carShapes does this for all five styles on its first call and hands
 * out references to the stored result, so later calls build nothing.
 */
#include "content/cars/CarShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content {
namespace {

using Station = engine::MeshShape::Station;

constexpr float kPi = 3.14159265358979f;

// 0 at `from`, rising smoothly to 1 at `to`.
float ease(float x, float from, float to) {
    // A cosine ramp, flat at both ends so surfaces join without a crease: a quarter of the way
    // gives 0.146, halfway 0.5. `from` and `to` must differ, as their gap is the divisor.
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return 0.5f - 0.5f * std::cos(t * kPi);
}

// The stations' z: evenly over the body, closer round the arches and the ends.
std::vector<float> stationsAlong(float from, float to, const std::vector<float>& arches, float archRadius) {
    std::vector<float> z;
    // These shares are of half the length, so stations fall at 0, 3 and 10 percent in from each
    // end.
    for (float t : {0.0f, 0.06f, 0.2f}) {
        z.push_back(from + (to - from) * t * 0.5f);
        z.push_back(to - (to - from) * t * 0.5f);
    }
    for (float a : arches)
        for (float k : {-1.0f, -0.7f, 0.0f, 0.7f, 1.0f}) z.push_back(a + k * archRadius);
    z.push_back((from + to) * 0.5f);
    std::sort(z.begin(), z.end());
    std::vector<float> kept;
    // Drops stations outside the body or within 6 cm of the last one kept: on the hatch 1.504
    // stays and the arch station at 1.518 goes.
    for (float v : z)
        if (v >= from - 1e-4f && v <= to + 1e-4f && (kept.empty() || v > kept.back() + 0.06f)) kept.push_back(v);
    // If thinning dropped the end station, the last one kept moves there, so the body keeps its
    // full length.
    if (kept.back() < to - 1e-4f) kept.back() = to;
    return kept;
}

// The lower body: the belt line dropping to a rounded bonnet and boot, the
// sides drawn in at the corners, the underside lifted into an arch over
// each axle, so the outline breaks at the wheels.
std::shared_ptr<const engine::MeshShape> lowerBody(const CarShape& sh, float bevel) {
    const float hl = sh.length * 0.5f - bevel; // the rounding of the ends reaches the full length
    const float axle = sh.wheelBase * 0.5f;
    const float arch = sh.wheelRadius * 1.16f;
    std::vector<Station> st;
    for (float z : stationsAlong(-hl, hl, {-axle, axle}, arch)) {
        const float nose = ease(z, hl - 0.55f, hl);   // 0 behind the bonnet's edge .. 1 at the nose
        const float tail = ease(-z, hl - 0.45f, hl);
        const float top = sh.beltHeight - 0.09f * nose - 0.07f * tail;
        float bottom = sh.sillHeight + 0.06f * std::max(nose, tail);
        for (float a : {-axle, axle}) {
            const float d = z - a;
            // A flattened half circle above the axle's height: over the hatch's axle the underside
            // rises to 0.33 + 0.383 * 0.92 = 0.68 m.
            if (std::abs(d) < arch) bottom = std::max(bottom, sh.wheelRadius + std::sqrt(arch * arch - d * d) * 0.92f);
        }
        // Keeps the section at least 3.4 bevels high where an arch nears the belt. The sports car
        // needs it: its arch would reach 0.70 m under a 0.78 m belt, and is held at 0.54 m.
        bottom = std::min(bottom, top - 3.4f * bevel);
        // Squaring makes the sides draw in later than the bonnet drops: halfway through the ramp
        // they have moved 2.5 cm of the full 10.
        const float half = sh.width * 0.5f - 0.10f * std::max(nose * nose, tail * tail);
        st.push_back({z, bottom, top, half});
    }
    return engine::MeshShape::sweep(std::move(st), bevel, 0.04f);
}

// The glasshouse: raked windscreen and rear window between the belt and the roof.
std::shared_ptr<const engine::MeshShape> glasshouse(const CarShape& sh, float halfWidth, float frontRake, float rearRake,
                                                    float tumblehome, float bevel) {
    const float back = sh.cabinOffset - sh.cabinLength * 0.5f + bevel;
    const float front = sh.cabinOffset + sh.cabinLength * 0.5f - bevel;
    // The glass starts 4 cm below the belt and stops 5 cm below the roof height, so it overlaps
    // the lower body and the roof panel and leaves no gap.
    const float bottom = sh.beltHeight - 0.04f;
    const float roof = sh.roofHeight - 0.05f;
    const float low = sh.beltHeight + 4.0f * bevel;
    std::vector<Station> st;
    const int n = 8;
    for (int i = 0; i <= n; ++i) {
        const float z = back + (front - back) * static_cast<float>(i) / n;
        const float f = std::clamp((front - z) / std::max(frontRake, 0.01f), 0.0f, 1.0f);
        const float r = std::clamp((z - back) / std::max(rearRake, 0.01f), 0.0f, 1.0f);
        // The lower of the two rakes wins. The root makes the glass climb fast at its ends and
        // level off: a quarter of the way along a rake it already has half its height.
        const float up = std::min(std::sqrt(f), std::sqrt(r));
        st.push_back({z, bottom, low + (roof - low) * up, halfWidth});
    }
    return engine::MeshShape::sweep(std::move(st), bevel, tumblehome);
}

// Two equal stations give a constant section from z0 to z1.
std::shared_ptr<const engine::MeshShape> slab(float z0, float z1, float bottom, float top, float half, float bevel,
                                              float tumblehome = 0.0f) {
    return engine::MeshShape::sweep({{z0, bottom, top, half}, {z1, bottom, top, half}}, bevel, tumblehome);
}

CarShapes makeShapes(BodyStyle style) {
    const CarShape sh = carShapeOf(style);
    const bool van = style == BodyStyle::Van;
    CarShapes s;
    s.lower = lowerBody(sh, 0.07f);
    // The van's cabin is almost as wide as its body; the other styles leave a shoulder at the
    // belt.
    const float cabHalf = sh.width * (van ? 0.49f : 0.44f);
    float frontRake = 0.55f, rearRake = 0.35f;
    switch (style) {
    case BodyStyle::Hatch: frontRake = 0.55f; rearRake = 0.18f; break;
    case BodyStyle::Sedan: frontRake = 0.6f; rearRake = 0.55f; break;
    case BodyStyle::Sports: frontRake = 0.75f; rearRake = 0.6f; break;
    case BodyStyle::Pickup: frontRake = 0.35f; rearRake = 0.08f; break;
    case BodyStyle::Van: frontRake = 0.7f; rearRake = 0.08f; break;
    }
    s.glass = glasshouse(sh, cabHalf, frontRake, rearRake, glassTumblehome(style), 0.04f);
    // The roof panel over the glass, between the tops of the two rakes.
    const float cz = sh.cabinOffset, cl = sh.cabinLength;
    // Each rake takes its share of the cabin: the hatch's roof runs from -1.4 + 0.18 + 0.02 = -1.2
    // to 0.7 - 0.55 - 0.02 = 0.13.
    const float roofBack = cz - cl * 0.5f + rearRake + 0.02f, roofFront = cz + cl * 0.5f - frontRake - 0.02f;
    const float roofHalf = cabHalf * (1.0f - glassTumblehome(style)) + 0.03f;
    // The 0.3 m minimum keeps the slab from turning inside out if the rakes fill the cabin; the
    // sports car comes closest, at 0.41 m.
    s.roof = slab(roofBack, std::max(roofFront, roofBack + 0.3f), sh.roofHeight - 0.09f, sh.roofHeight, roofHalf, 0.02f, 0.1f);
    const float hl = sh.length * 0.5f, bumperHalf = sh.width * 0.5f - 0.06f;
    const float b0 = sh.sillHeight + 0.01f, b1 = sh.sillHeight + 0.25f;
    // Bumpers stand 2 cm proud of the body's length at each end, so the hatch's front one reaches
    // 1.97 m, not 1.95.
    s.bumperFront = slab(hl - 0.22f, hl + 0.02f, b0, b1, bumperHalf, 0.05f);
    s.bumperRear = slab(-hl - 0.02f, -hl + 0.22f, b0, b1, bumperHalf, 0.05f);
    return s;
}

} // namespace

// The values are matched to CarShape's fields by position, and all are floats, so reordering the
// fields would change the measures without a compile error.
CarShape carShapeOf(BodyStyle s) {
    switch (s) {
    case BodyStyle::Hatch: return {1.75f, 3.9f, 0.30f, 0.95f, 1.50f, 2.1f, -0.35f, 0.33f, 2.5f};
    case BodyStyle::Sedan: return {1.85f, 4.6f, 0.30f, 0.95f, 1.45f, 2.2f, -0.15f, 0.34f, 2.8f};
    case BodyStyle::Pickup: return {1.95f, 5.1f, 0.45f, 1.20f, 1.85f, 1.7f, 0.55f, 0.42f, 3.2f};
    case BodyStyle::Sports: return {1.90f, 4.4f, 0.22f, 0.78f, 1.18f, 1.8f, -0.45f, 0.34f, 2.7f};
    case BodyStyle::Van: return {1.95f, 4.9f, 0.35f, 1.05f, 2.15f, 3.9f, -0.35f, 0.36f, 3.1f};
    }
    return carShapeOf(BodyStyle::Hatch);
}

const CarShapes& carShapes(BodyStyle style) {
    // Indexed by the enum's value, so BodyStyle must run from 0 without gaps, and a new style
    // needs both fives raised. Unlike carShapeOf, which falls back to the hatch, a value outside
    // the array throws from at().
    static const std::array<CarShapes, 5> all = [] {
        std::array<CarShapes, 5> a;
        for (int i = 0; i < 5; ++i) a[static_cast<std::size_t>(i)] = makeShapes(static_cast<BodyStyle>(i));
        return a;
    }();
    return all.at(static_cast<std::size_t>(style));
}

// Read for both the glass and the roof panel's width, so the two narrow together.
float glassTumblehome(BodyStyle style) { return style == BodyStyle::Van ? 0.04f : 0.14f; }

engine::RimStyle defaultRimStyle(BodyStyle style) {
    switch (style) {
    case BodyStyle::Sedan: return engine::RimStyle::FiveSpoke;
    case BodyStyle::Sports: return engine::RimStyle::Mesh;
    case BodyStyle::Hatch: return engine::RimStyle::FiveSpoke;
    case BodyStyle::Pickup:
    case BodyStyle::Van: return engine::RimStyle::Dished;
    }
    return engine::RimStyle::Dished;
}

} // namespace content
