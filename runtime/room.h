// Rooms: the game's scenes, in a fixed order.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "runtime/colour.h"
#include "runtime/screen.h"

namespace rt {

struct View {
  bool enabled = true;
  double x = 0, y = 0, w = kScreenWidth, h = kScreenHeight, angle = 0;
  int port_x = 0, port_y = 0, port_w = kScreenWidth, port_h = kScreenHeight;
};

struct BackgroundLayer {
  int picture = -1;  // background index, -1 none
  bool visible = false, foreground = false;
  double x = 0, y = 0;
  bool htiled = false, vtiled = false, stretch = false;
  double hspeed = 0, vspeed = 0;
  double xscale = 1, yscale = 1;
  Colour blend = c_white;
  double alpha = 1;
};

struct Room {
  std::string name;
  int width = kScreenWidth, height = kScreenHeight;
  Colour colour = c_black;
  bool show_colour = true;
  View view;
  std::array<BackgroundLayer, 6> backgrounds;
  std::function<void()> place;          // creates the instances placed in the room
  std::function<void()> creation_code;  // runs after them, before the room-start handlers
};

}  // namespace rt
