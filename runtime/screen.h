// The game's screen: portrait, 576 x 1024 game pixels. Rooms, their views and the GUI layer
// are this size unless told otherwise, input positions are fractions of it, and a window of any
// shape shows it whole.
#pragma once

namespace rt {

inline constexpr int kScreenWidth = 576;
inline constexpr int kScreenHeight = 1024;
// The screen's height divided by its width.
inline constexpr double kScreenAspect = static_cast<double>(kScreenHeight) / kScreenWidth;

}  // namespace rt
