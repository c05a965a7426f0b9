#include "play/camera.h"

#include "play/board_events.h"
#include "play/scenery.h"
#include "runtime/colour.h"
#include "state/constants.h"
#include "state/game_state.h"

VUMBLY_KIND(control);

// Ratios below 1 and those between 1.9 and 2 fall into no class and give 0, which on_create treats
// like class 2: no extra window size.
int control::aspect_class(double ratio) {
  if (rt::at_least(ratio, 1) && rt::below(ratio, 1.5)) return 1;
  if (rt::at_least(ratio, 1.5) && rt::at_most(ratio, 1.9)) return 2;
  if (rt::at_least(ratio, 2)) return 3;
  return 0;
}

void control::on_create() {
  game_state.displayWidth = kScreenWidth;
  game_state.displayHeight = kScreenHeight;

  room_ = &current_room();
  const RoomKind kind = room_->kind;
  window_offset = window_size = window_size_h = 0;
  if (kind != RoomKind::intro && kind != RoomKind::title && game_state.tut_start) {
    switch (aspect_class(rt::game().aspect())) {
      case 1: window_offset = 96; window_size = 192; break;
      case 3: window_size_h = 138; break;
      default: break;
    }
  }
  if (kind == RoomKind::intro) return;

  board_events().room_opened();
  shake = 0;
  color = 152;
  small_screen = 0;
  const rt::View& v = rt::view();
  wz = 16;
  hz = v.w != 0 ? 16 * v.h / v.w : 16;
  dist_x = room_->dist_x;
  dist_y = room_->dist_y;
}

void control::on_step() {
  if (room_->kind == RoomKind::intro) return;

  // Hue of background layer 0.
  color += 0.5;
  if (rt::at_least(color, room_->hue_wrap)) color = room_->hue_restart;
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
  if (room_->tutorial == TutorialStep::first) {
    zoom_out();
  } else if (room_->view_w > 0) {
    v.w = room_->view_w + window_size;
    v.h = room_->view_h + window_size_h;
  }

  layer.x = v.x;
}

void control::zoom_out() {
  rt::View& v = rt::view();
  if (small_screen == 0) {
    // Zoomed in on the tutorial square, as the room's camera starts.
    v.w = room_->view_w;
    v.h = room_->view_h;
    dist_x = room_->dist_x;
    dist_y = room_->dist_y;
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
    dist_x = kPlainDistX;
    dist_y = kPlainDistY;
  }
}

void control::on_wheel(int dir) {
  // A developer aid: zooms about the view's top-left corner for this visit of the room.
  if (room_->kind == RoomKind::intro) return;
  rt::View& v = rt::view();
  if (dir > 0) {
    v.w -= wz;
    v.h -= hz;
  } else if (dir < 0) {
    v.w += wz;
    v.h += hz;
  }
}
