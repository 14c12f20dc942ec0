/*
 * Builds the lighting of a place and hour from fixed values: modeLight picks one of four sets by
 * game mode, and nightLight gives a fifth. Each builder starts from a default LightSet and
 * overwrites what its hour needs, so a field it leaves out, such as wet in the morning, keeps
 * LightSet's own default. Nothing is shared between calls; the caller gets a fresh set by value.
 */
#include "content/gameplay/PlaceLight.h"

#include "game/record/LevelNumbering.h"

namespace content::gameplay {
namespace {

// Scales to length 1, so a builder may write a direction in rough proportions. The three may not
// all be zero, since normalizing divides by the length.
glm::vec3 toward(float x, float y, float z) { return glm::normalize(glm::vec3(x, y, z)); }

engine::LightSet lateMorning() {
    engine::LightSet l;
    l.towardSun = toward(0.35f, 0.88f, -0.32f); // high, behind the start's view
    l.sunColor = {1.20f, 1.12f, 1.00f};
    l.zenith = {0.13f, 0.33f, 0.80f};
    l.horizon = {0.60f, 0.74f, 0.90f};
    l.skyLight = {0.30f, 0.37f, 0.50f};
    l.groundLight = {0.17f, 0.15f, 0.13f};
    l.clouds = 0.3f;
    l.exposure = 1.05f;
    return l;
}

// The sun stands about 20 degrees up: 0.36 of height over 0.97 along the ground.
engine::LightSet goldenHour() {
    engine::LightSet l;
    l.towardSun = toward(0.80f, 0.36f, -0.55f); // low, long shadows forward and left
    l.sunColor = {2.50f, 1.45f, 0.70f};
    l.zenith = {0.20f, 0.27f, 0.55f};
    l.horizon = {1.00f, 0.62f, 0.38f};
    l.skyLight = {0.46f, 0.38f, 0.36f};
    l.groundLight = {0.30f, 0.20f, 0.12f};
    l.clouds = 0.35f;
    l.exposure = 1.3f;
    return l;
}

engine::LightSet overcastAfterRain() {
    engine::LightSet l;
    l.towardSun = toward(0.2f, 0.9f, -0.3f);
    l.sunColor = {0.40f, 0.42f, 0.45f}; // the sun through cloud: barely a direction
    l.zenith = {0.40f, 0.45f, 0.53f};
    l.horizon = {0.66f, 0.70f, 0.75f};
    l.skyLight = {0.60f, 0.65f, 0.74f};
    l.groundLight = {0.22f, 0.23f, 0.24f};
    l.clouds = 0.95f;
    l.sunDisc = 0.0f;
    l.wet = 0.6f;
    l.shadowSoftness = 3.0f;
    l.exposure = 1.0f;
    return l;
}

// Height 0.10 over about 1.0 along the ground puts the sun some 6 degrees up.
engine::LightSet portAtDusk() {
    engine::LightSet l;
    l.towardSun = toward(-0.55f, 0.10f, 0.83f); // just above the sea, ahead
    l.sunColor = {0.80f, 0.36f, 0.18f};
    l.zenith = {0.025f, 0.035f, 0.12f};
    l.horizon = {0.50f, 0.22f, 0.30f};
    l.skyLight = {0.07f, 0.07f, 0.13f};
    l.groundLight = {0.05f, 0.035f, 0.035f};
    l.clouds = 0.4f;
    l.sunDisc = 0.7f;
    l.lamps = 0.6f; // the floodlights coming on
    l.shadowSoftness = 1.5f;
    l.exposure = 1.1f;
    return l;
}

} // namespace

engine::LightSet modeLight(int mode) {
    switch (mode) {
    case game::modes::Modern: return goldenHour();
    case game::modes::ConeHurdles: return overcastAfterRain();
    case game::modes::Challenge: return portAtDusk();
    default: return lateMorning();
    }
}

engine::LightSet nightLight() {
    engine::LightSet l;
    l.towardSun = toward(0.3f, 0.75f, 0.45f); // the moon
    l.sunColor = {0.020f, 0.026f, 0.045f};
    l.zenith = {0.002f, 0.003f, 0.010f};
    l.horizon = {0.030f, 0.022f, 0.022f}; // the port's glow on the haze
    l.skyLight = {0.012f, 0.015f, 0.026f};
    l.groundLight = {0.006f, 0.005f, 0.004f};
    l.clouds = 0.3f;
    l.sunDisc = 0.0f;
    l.lamps = 1.0f;
    l.night = true;
    l.shadowSoftness = 2.0f;
    l.exposure = 1.2f;
    return l;
}

} // namespace content::gameplay
