// Small animation steps that the board's pieces and the screens share.
#pragma once

#include <array>

// The steps a flicker draws from, in the order it draws them: the order a kind draws in is part
// of its seeded looks, so each kind keeps its own.
using FlickerSteps = std::array<double, 3>;
inline constexpr FlickerSteps kBoardFlicker{-0.1, 0.0, 0.1};   // the board's lights
inline constexpr FlickerSteps kScreenFlicker{0.1, -0.1, 0.0};  // the screens' and panels' lights

// The value moved by one random step of `steps` (one draw of the game's generator) and clamped
// to [lo, hi].
double flicker(double value, double lo, double hi, const FlickerSteps& steps = kBoardFlicker);

// A hue that climbs by 1 a frame to 255 and comes back down to 0, again and again; `falling` is
// 0 while it climbs and 1 while it comes down.
void hue_bounce(double& hue, int& falling);
