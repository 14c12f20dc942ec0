#pragma once
// A level drawn from its file as a small top-down map, for the menu's
// level grid and the completion panel: the course's solid props in their
// footprints and colours, the driving line (reverse stretches in their own
// colour), the traffic's paths (dashed, an arrow the way it drives, its
// vehicle where it sets off), the bay and the start, and on the panel the
// line the player drove. The level's space maps onto the unit square of a picture `aspect`
// times as wide as it is high, +Z up and +X to the right, so the car starts
// facing up; the map keeps its proportions and is centred.
//
// Also the level's kind of parking, read off the same file, and a
// pictogram for each kind.

#include "content/levels/LevelData.h"
#include "engine/ui/Sketch.h"
#include "game/gameplay/DrivenLine.h"

#include <vector>

namespace content {

enum class BayKind { Ahead, Reverse, Parallel, Angled, Lift };

// Lift: a "ContainerUp" plate carries the car up, or the bay lies on a deck.
// Parallel: a bay 7 m long or more, or one with a parked car in line with it
// both in front and behind (a gap between parked cars). Angled: a
// bay at an angle to the lot's grid. Reverse: the line backs into the bay.
BayKind bayKind(const LevelData& level);
const char* bayKindName(BayKind kind);

// `driven`, when given, is the player's line over the course, in the
// colours below; the map then takes in wherever it went.
std::vector<engine::Sketch::Shape> levelMapShapes(const LevelData& level, float aspect = 1.0f,
                                                  const std::vector<game::DrivenLine::Point>& driven = {});
// Where a point of the level (x, z) lands on that map, in its unit space.
glm::vec2 levelMapPoint(const LevelData& level, float aspect, const std::vector<game::DrivenLine::Point>& driven,
                        glm::vec2 xz);
// The metres of the driving line, from the start through its points.
float drivingLineLength(const LevelData& level);
// The fill of the bay's marking on the map.
inline constexpr engine::Color kBayColour{0.20f, 0.74f, 0.38f, 0.9f};
// The traffic's paths and vehicles.
inline constexpr engine::Color kTrafficColour{0.95f, 0.32f, 0.62f, 1.0f};
// The player's line: forwards in gold, backwards in a paler yellow.
inline constexpr engine::Color kDrivenColour{1.0f, 0.76f, 0.05f, 1.0f};
inline constexpr engine::Color kDrivenBackingColour{1.0f, 0.97f, 0.60f, 1.0f};
// The kind's pictogram in the unit square: a bay seen from above and how
// the car goes into it.
std::vector<engine::Sketch::Shape> bayKindIcon(BayKind kind);

} // namespace content
