#include "play/camera.h"

#include <array>

#include "play/board_events.h"
#include "play/scenery.h"
#include "runtime/colour.h"
#include "state/constants.h"
#include "state/game_state.h"

VUMBLY_KIND(control);

namespace {

struct CameraRow {
  const char* room;
  control::RoomCamera cam;
};

// The rooms whose camera differs from the plain one (offset 360, top 0, the room's own view).
// The larger views keep the screen's 576 : 1024 proportion and show more of the board.
constexpr std::array<CameraRow, 21> kCameras{{
    {"room8", {360, -50, 0, 0}},
    {"room9", {360, -50, 0, 0}},
    {"room22", {360, 20, 0, 0}},
    {"room6", {360, -50, 0, 0}},
    {"room7", {360, -50, 619, 1100}},
    {"room29", {360, 100, 0, 0}},
    {"room11", {380, 80, 619, 1100}},
    {"room21", {360, 100, 0, 0}},
    {"room41", {360, -100, 0, 0}},
    {"room12", {360, -10, 0, 0}},
    {"room16", {360, -50, 0, 0}},
    {"room32", {360, -50, 0, 0}},
    {"room15", {410, -100, 720, 1280}},
    {"room5", {360, -50, 0, 0}},
    {"room33", {360, -50, 619, 1100}},
    {"room60", {360, 40, 0, 0}},
    {"room56", {360, -50, 0, 0}},
    {"room72", {360, 0, 619, 1100}},
    {"room73", {360, -100, 0, 0}},
    {"room67", {360, 0, 720, 1280}},
    {"room47", {360, 40, 0, 0}},
}};

constexpr const char* kIntro = "room_game_intro";
constexpr const char* kTitle = "rm_start";
constexpr const char* kZoomRoom = "room46";
constexpr const char* kShortHueRoom = "room30";

}  // namespace

int control::aspect_class(double ratio) {
  if (rt::at_least(ratio, 1) && rt::below(ratio, 1.5)) return 1;
  if (rt::at_least(ratio, 1.5) && rt::at_most(ratio, 1.9)) return 2;
  if (rt::at_least(ratio, 2)) return 3;
  return 0;
}

control::RoomCamera control::room_camera(std::string_view room) {
  if (room == kZoomRoom) return {450, 350, 360, 640};
  for (const auto& row : kCameras)
    if (room == row.room) return row.cam;
  return {};
}

void control::on_create() {
  game_state.displayWidth = kScreenWidth;
  game_state.displayHeight = kScreenHeight;

  const std::string& room = rt::room_name();
  window_offset = window_size = window_size_h = 0;
  if (room != kIntro && room != kTitle && game_state.tut_start) {
    switch (aspect_class(rt::game().aspect())) {
      case 1: window_offset = 96; window_size = 192; break;
      case 3: window_size_h = 138; break;
      default: break;
    }
  }
  if (room == kIntro) return;

  board_events().room_opened();
  shake = 0;
  color = 152;
  small_screen = 0;
  const rt::View& v = rt::view();
  wz = 16;
  hz = v.w != 0 ? 16 * v.h / v.w : 16;
  const RoomCamera cam = room_camera(room);
  dist_x = cam.dist_x;
  dist_y = cam.dist_y;
}

void control::on_step() {
  const std::string& room = rt::room_name();
  if (room == kIntro) return;

  // Hue of background layer 0.
  color += 0.5;
  if (room == kShortHueRoom) {
    if (rt::at_least(color, 218)) color = 152;
  } else if (rt::at_least(color, 255)) {
    color = 0;
  }
  rt::BackgroundLayer& layer = rt::rooms().background(0);
  layer.blend = rt::exists<tile_leaf>() ? rt::hsv(color, 139, 132) : rt::hsv(color, 255, 128);

  // The view at rest, shaken while the shake lasts.
  rt::View& v = rt::view();
  const double rest_x = x - dist_x - window_offset, rest_y = dist_y;
  if (shake > 0) {
    v.x = rest_x + rt::rng().real(-shake, shake);
    v.y = rest_y + rt::rng().real(-shake, shake);
    shake *= 0.7;
  } else {
    v.x = rest_x;
    v.y = rest_y;
  }

  // The view's size.
  if (room == kZoomRoom) {
    zoom_out();
  } else {
    const RoomCamera cam = room_camera(room);
    if (cam.view_w > 0) {
      v.w = cam.view_w + window_size;
      v.h = cam.view_h + window_size_h;
    }
  }

  layer.x = v.x;
}

void control::zoom_out() {
  rt::View& v = rt::view();
  if (small_screen == 0) {
    v.w = 360;
    v.h = 640;
    dist_x = 450;
    dist_y = 350;
    return;
  }
  v.w += 12;
  v.h += 12;
  dist_y -= 3.5;
  if (rt::at_least(v.h, kScreenHeight)) {
    // Before the view rests: the caption made now is laid out on the last zoomed view (744 wide).
    board_events().zoom_out_finished();
    v.w = kScreenWidth;
    v.h = kScreenHeight;
    dist_x = 360;
    dist_y = 0;
  }
}

void control::on_wheel(int dir) {
  // A developer aid: zooms about the view's top-left corner for this visit of the room.
  if (rt::room_name() == kIntro) return;
  rt::View& v = rt::view();
  if (dir > 0) {
    v.w -= wz;
    v.h -= hz;
  } else if (dir < 0) {
    v.w += wz;
    v.h += hz;
  }
}
