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

// A value that climbs by `step` a frame to `hi` and comes back down to `lo`, again and again;
// `falling` is 0 while it climbs and 1 while it comes down. A hue bounces by 1 between 0 and
// 255; a glow line's light dot by 2 between -120 and 120.
void bounce(double& value, int& falling, double step, double lo, double hi);

// A value that grows by `grow` a frame until it reaches `peak`, and from that frame on shrinks by
// `shrink` a frame; `falling` turns 1 at the peak.
void rise_then_fall(double& value, int& falling, double grow, double peak, double shrink);
