// The generated surface layers: the same bytes on every build and machine
// (a change to a generator must change its hash here on purpose), a full
// mip chain, one layer per name, and puddles only on the wet asphalt.

#include "engine/backend/render/SurfaceTextures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

using engine::backend::SurfaceTextures;

std::uint64_t fnv1a(const std::vector<std::vector<std::uint8_t>>& levels) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& level : levels)
        for (std::uint8_t b : level) h = (h ^ b) * 1099511628211ull;
    return h;
}

TEST(SurfaceTextures, EveryLayerIsTheSameBytesOnEveryBuild) {
    const std::pair<const char*, std::uint64_t> expected[] = {
        {"asphalt", 0x761511d7afc2f4a1ull},   {"wet asphalt", 0x3835036f156686b5ull}, {"paint", 0xa7fe77e2a713f25dull},     {"kerb", 0xa8de0bdf7bb4edb7ull}, {"grass", 0x9e3823564cf2022ull},
        {"hedge", 0xc37ddca6c27f79e4ull},     {"concrete", 0x77ea0978781ab280ull},    {"rust", 0x96cca095307a9933ull},      {"container", 0xce25af4dc1b348eaull}, {"cone", 0x7ce5113182bfc02eull},
    };
    ASSERT_EQ(std::size(expected), SurfaceTextures::layers().size()) << "a layer without a hash here";
    for (const auto& [name, hash] : expected) {
        const int layer = SurfaceTextures::layerOf(name);
        ASSERT_GE(layer, 0) << name;
        const auto levels = SurfaceTextures::build(layer);
        EXPECT_EQ(fnv1a(levels), hash) << name << " is 0x" << std::hex << fnv1a(levels);
        EXPECT_EQ(fnv1a(SurfaceTextures::build(layer)), fnv1a(levels)) << name << " differs from one build to the next";
    }
}

TEST(SurfaceTextures, EachLayerHasItsWholeMipChainAndLooksUnlikeTheOthers) {
    std::set<std::uint64_t> seen;
    for (int layer = 0; layer < static_cast<int>(SurfaceTextures::layers().size()); ++layer) {
        const auto levels = SurfaceTextures::build(layer);
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(SurfaceTextures::kLevels)) << layer;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const std::size_t side = static_cast<std::size_t>(SurfaceTextures::kSize) >> l;
            EXPECT_EQ(levels[l].size(), side * side * 4) << "layer " << layer << " level " << l;
        }
        // The 1x1 level is the layer's mean: its brightness keeps the
        // material's colour about as it is, seen from afar.
        EXPECT_NEAR(levels.back()[0], 128, 24) << SurfaceTextures::layers()[static_cast<std::size_t>(layer)].name;
        EXPECT_TRUE(seen.insert(fnv1a(levels)).second) << "layer " << layer << " repeats another";
    }
}

TEST(SurfaceTextures, NamesFindTheirLayerAndOthersNone) {
    EXPECT_EQ(SurfaceTextures::layerOf(""), -1);
    EXPECT_EQ(SurfaceTextures::layerOf("Asphalt"), -1) << "names are exact";
    EXPECT_EQ(SurfaceTextures::layerOf("marble"), -1);
    for (std::size_t i = 0; i < SurfaceTextures::layers().size(); ++i)
        EXPECT_EQ(SurfaceTextures::layerOf(SurfaceTextures::layers()[i].name), static_cast<int>(i));
    EXPECT_THROW(SurfaceTextures::build(-1), std::out_of_range);
    EXPECT_THROW(SurfaceTextures::build(static_cast<int>(SurfaceTextures::layers().size())), std::out_of_range);
}

// The wet channel is what the light reflects in: puddles cover part of the
// wet asphalt, with dry ground between, and nothing else is wet.
TEST(SurfaceTextures, OnlyTheWetAsphaltHasPuddles) {
    for (int layer = 0; layer < static_cast<int>(SurfaceTextures::layers().size()); ++layer) {
        const std::string name = SurfaceTextures::layers()[static_cast<std::size_t>(layer)].name;
        const auto top = SurfaceTextures::build(layer).front();
        std::size_t wet = 0;
        for (std::size_t i = 3; i < top.size(); i += 4) wet += top[i] > 128;
        const double cover = static_cast<double>(wet) / static_cast<double>(top.size() / 4);
        if (name == "wet asphalt") {
            EXPECT_GT(cover, 0.05) << "too few puddles";
            EXPECT_LT(cover, 0.45) << "a lake, not puddles";
        } else {
            EXPECT_EQ(wet, 0u) << name;
        }
    }
}

} // namespace
