// The game's own constants: each has one name, used wherever the game needs it.
#pragma once

#include "runtime/screen.h"

// The screen the game is laid out on, 576 x 1024, whatever the window's size (the engine names
// it): the GUI layer has this size in every room, and a plain room's view shows this much of the
// room.
using rt::kScreenWidth;
using rt::kScreenHeight;

// The board's grid: cells of 54 px; the square's edges lie half a cell from its centre.
inline constexpr double kCell = 54;
inline constexpr double kHalfCell = kCell / 2;

// Progress: the game has 70 levels; finishing the last one makes the progress 71, which unlocks
// the level select's "End" button (the ending).
inline constexpr int kLevelCount = 70;
inline constexpr int kLastProgress = kLevelCount + 1;

// Level T is played in the room at index T + kLevelRoomOffset; the ending follows level 70.
inline constexpr int kLevelRoomOffset = 2;
