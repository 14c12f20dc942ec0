#pragma once
// The stored player record: named 32-bit integers in the platform's
// key-value store (the game's eleven, the camera view the player chose, the two parking-aid
// switches and the desktop window's fullscreen). An absent key reads 0, and every key uses 0 as "nothing yet".
// Keys are compared and written exactly, case-sensitively.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

namespace keys {
// 1 once the first-run defaults have been written; 0 means a first run.
inline constexpr std::string_view GAMESTART = "GAMESTART";
// Music switch: 1 on, 0 off.
inline constexpr std::string_view sound = "sound";
// Sound-effects switch: 1 on, 0 off.
inline constexpr std::string_view sfx = "sfx";
// Controller scheme: 0 touch buttons, 1 steering wheel, 2 tilt.
inline constexpr std::string_view CONTROLS = "CONTROLS";
// Coin balance.
inline constexpr std::string_view Coins = "Coins";
// Index (0-based) of the chosen car in the car list.
inline constexpr std::string_view CurrentPlayer = "CurrentPlayer";
// Current mode: 1 Classic, 2 Modern, 3 Cone hurdles, 4 Challenge.
inline constexpr std::string_view Mode = "Mode";
// Global number (1-based) of the level to play.
inline constexpr std::string_view LEVELNUMBER = "LEVELNUMBER";
// Highest global level number completed so far; 0 = none.
inline constexpr std::string_view LevelPlayed = "LevelPlayed";
// 1 once the player followed the rating link.
inline constexpr std::string_view Rated = "Rated";
// The view the view button chose: 0 the follow camera, 1 top-down, 2 the
// driver's seat; anything else reads as 0.
inline constexpr std::string_view CameraView = "CameraView";
// 1 when the guide lines also show ahead of the car in D; 0 (the default)
// shows them only in R.
inline constexpr std::string_view GuideLinesAhead = "GuideLinesAhead";
// 1 when the parking sensors keep quiet (their arcs still show); 0, the
// default, lets them beep.
inline constexpr std::string_view SensorBeepsOff = "SensorBeepsOff";
// 1 when the desktop window was last left at fullscreen (F11, Alt+Enter),
// so the next start opens so; 0, the default, opens a window. The web page
// keeps its own fullscreen and never writes it.
inline constexpr std::string_view Fullscreen = "Fullscreen";
// Prefix of the car-ownership keys: see carKey.
inline constexpr std::string_view Car = "Car";
} // namespace keys

// "Car" and the car's 0-based index in plain decimal: carKey(0) == "Car0",
// carKey(12) == "Car12". Throws std::invalid_argument for a negative index.
std::string carKey(int index);

// The record in the plugged-in store (platform::Services::store(), which
// throws when no store is plugged in).
inline std::int32_t readInt(std::string_view key) { return platform::Services::store().readInt(key); }
inline void writeInt(std::string_view key, std::int32_t value) { platform::Services::store().writeInt(key, value); }

} // namespace game
