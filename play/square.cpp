#include "play/square.h"

#include <cmath>

#include "play/board_events.h"
#include "play/body.h"
#include "play/camera.h"
#include "play/goal.h"
#include "play/move_record.h"
#include "play/portals.h"
#include "play/ribbon.h"
#include "play/stuck.h"
#include "play/trail.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/constants.h"
#include "state/game_state.h"

VUMBLY_KIND(vumble);
VUMBLY_KIND(dirn);

namespace {

// One direction of a move and everything that goes with it.
struct MoveDir {
  double gauge_angle;  // the gauge's rotation
  double direction;    // `direction` of the square
  double hore, vert;   // unit motion
  int code;            // move code of the record
  int trail;           // trail state once its bar is laid
  int bar_can;         // the bar's direction code
  double bar_dx, bar_dy;
  double facing;       // bar's rotation, and the square's facing
};
// The bar starts at the square's trailing edge, half a cell from its centre.
constexpr MoveDir kRight{-90, 0, 1, 0, move_right, 3, 3, -kHalfCell, 0, -90};
constexpr MoveDir kLeft{90, 180, -1, 0, move_left, 4, 2, kHalfCell, 0, 90};
constexpr MoveDir kUp{0, 90, 0, -1, move_up, 1, 0, 0, kHalfCell, 0};
constexpr MoveDir kDown{180, 270, 0, 1, move_down, 2, 1, 0, -kHalfCell, 180};

const MoveDir* dir_of_gauge(double angle) {
  if (angle == kRight.gauge_angle) return &kRight;
  if (angle == kLeft.gauge_angle) return &kLeft;
  if (angle == kUp.gauge_angle) return &kUp;
  if (angle == kDown.gauge_angle) return &kDown;
  return nullptr;
}

vumble_stuff* body() { return rt::first<vumble_stuff>(); }

// One pixel of an approach: the shake and the knock on behalf of every controller.
void approach_pixel(double shake) {
  rt::each<control>([&](control& c) {
    c.shake = shake;
    if (game_state.can_piano && game_state.sound) {
      const int knock = rt::snd("wall_collision_sound");
      if (knock >= 0) rt::audio_play(knock, 1, false);
      game_state.can_piano = false;
    }
  });
}

// Does the square's mask at (px, py) overlap a trail bar that has measured itself?
bool meets_bar(const vumble& v, double px, double py) {
  bool hit = false;
  rt::each<vumble_back>([&](vumble_back& b) {
    if (!hit && !b.unmeasured && v.mask_overlaps(b, px, py)) hit = true;
  });
  return hit;
}

// When the square's motion on one axis (`axis_x` picks it) would meet something, it approaches
// pixel by pixel while the next pixel is free and stops there: that motion is cleared.
template <class Meets>
void approach(vumble& v, bool axis_x, double shake, Meets meets) {
  double& motion = axis_x ? v.hore : v.vert;
  const double step = rt::sign(motion);
  auto at = [&](double d) { return axis_x ? meets(v.x + d, v.y) : meets(v.x, v.y + d); };
  if (!at(motion)) return;
  while (!at(step)) {
    if (step == 0) break;
    if (axis_x) v.x += step;
    else v.y += step;
    approach_pixel(shake);
    if (vumble_stuff* b = body()) (axis_x ? b->can_x : b->can_y) = 1;
  }
  v.portal = 0;
  motion = 0;
}

}  // namespace

void collider(vumble& v) {
  auto wall = [&](double px, double py) { return v.place_meeting<wall_collision>(px, py); };
  approach(v, true, 10, wall);
  v.x += v.hore;
  approach(v, false, 10, wall);
  v.y += v.vert;
}

void stop_at_vumble_back(vumble& v) {
  auto bar = [&](double px, double py) { return meets_bar(v, px, py); };
  approach(v, true, 5, bar);
  approach(v, false, 5, bar);
}

// ---- the square ----

void vumble::on_create() {
  sprite_index = rt::spr("vumble");
  image_alpha = 0;
  game_state.can_piano = false;
  rt::create<::dirn>(x, y);
  rt::create<vumble_stuff>(x, y);
  inst = move_record_open();
}

void vumble::start_move() {
  ::dirn* g = rt::first<::dirn>();
  if (!g) return;
  const MoveDir* d = dir_of_gauge(g->image_angle);
  if (!d) return;
  direction = d->direction;
  if (g->blocked != 0 || !rt::at_least(g->image_yscale, kMoveLength)) return;
  hore = d->hore * move_speed;
  vert = d->vert * move_speed;
  movement = 0;
  ++save_movement;
  if (inst.size() <= static_cast<size_t>(save_movement)) inst.resize(static_cast<size_t>(save_movement) + 1, 0.0);
  inst[static_cast<size_t>(save_movement)] = d->code;
  save_start = 1;
  struck = 1;
  board_events().move_started(d->code);
}

void vumble::lay_bar() {
  const MoveDir* d = nullptr;
  if (vert > 0) d = &kDown;
  else if (vert < 0) d = &kUp;
  else if (hore > 0) d = &kRight;
  else if (hore < 0) d = &kLeft;
  if (!d) return;
  ++move_count;
  trig_vumble_back = 1;
  auto* bar = rt::create<vumble_back>(x + d->bar_dx, y + d->bar_dy);
  bar->move_dir = d->bar_can;
  bar->image_angle = d->facing;
  bar->bt = move_count;
  trail_state = d->trail;
  image_angle = d->facing;
  if (vumble_stuff* b = body()) b->strike_glow = 1;
  game_state.can_piano = true;
}

void vumble::on_step() {
  // Input and motion; suspended while the goal's beam or a dialog exists.
  if (!rt::exists<reach_effect>() && !board_events().dialog_open()) {
    if (rt::pointer_pressed()) {
      initX = rt::pointer_x();
      initY = rt::pointer_y();
    }
    if (movement == 1 && rt::pointer_released()) {
      fin_x = rt::pointer_x();
      fin_y = rt::pointer_y();
      if (fin_x != initX || fin_y != initY) {
        direction = rt::point_direction(initX, initY, fin_x, fin_y);
        trail_state = 0;
      }
      start_move();
    }
    if (trail_state == 0 && (hore != 0 || vert != 0)) lay_bar();

    // Developer keys.
    if (rt::key_pressed(rt::key::up)) rt::room_goto_next();
    if (rt::key_pressed(rt::key::down)) rt::room_goto_previous();
    if (rt::key_pressed(rt::key::left)) hore = -20;
    if (rt::key_pressed(rt::key::right)) hore = 20;

    // Move blocks are walls: the wall pass stops the square at them too.
    collider(*this);
    stop_at_vumble_back(*this);
  }

  // Flight after the goal.
  const bool panel = board_events().level_panel_shown();
  if (flying == 1 && !panel) {
    vspeed = -30;
    if (reach_effect* beam = rt::first<reach_effect>()) x = beam->x;
  }
  if (panel) {
    movement = 0;
    hore = 0;
    vert = 0;
  }

  // Rest, and the boxed-in check after ten steps at rest.
  if (hore == 0 && vert == 0) {
    movement = 1;
    if (struck == 1) {
      --time_trig;
      if (time_trig <= 0 && !rt::exists<check_player_stuck>()) {
        rt::create<check_player_stuck>(x, y);
        time_trig = 10;
        struck = 0;
      }
    }
  } else {
    rt::destroy_all<check_player_stuck>();
  }

  // The level end, once, when the square reaches the top of the view.
  if (rt::at_most(y, rt::view().y) && ending == 0) {
    rt::create<reach_active>(x, y);
    board_events().level_finished();
    ending = 1;
  }

  // The tail block, away from portals.
  if (place_meeting<portal_parent>(x, y)) {
    rt::destroy_all<vumble_back2>();
  } else if (trig_vumble_back == 1 && !rt::exists<vumble_back2>()) {
    rt::create<vumble_back2>(x, y);
  }

  // The move record.
  if (save_start == 1) {
    move_record_write(save_movement, inst[static_cast<size_t>(save_movement)]);
    save_start = 0;
  }
}

void vumble::on_draw() {
  if (board_events().level_panel_shown()) return;
  draw_trail(trail, 20, 57, rt::c_black, -1, 0, 0.5, x, y);
  static const int shadow = rt::spr("shadow");
  double sx = x, sy = y;
  if (image_angle == 0) sy = y + 30;
  else if (image_angle == 180) sy = y - 30;
  else if (image_angle == 90) sx = x + 30;
  else sx = x - 30;
  rt::draw_sprite_ext(shadow, 0, sx, sy, 1.5, 1, image_angle, rt::c_white, 1);
  draw_self();
}

void vumble::on_draw_gui() { rt::draw_set_colour(rt::c_white); }

void vumble::fields(rt::FieldList& f) const {
  f("move_speed", move_speed);
  f("hore", hore);
  f("vert", vert);
  f("movement", movement);
  f("direction", direction);
  f("dirn", trail_state);
  f("trig", move_count);
  f("trig_vumble_back", trig_vumble_back);
  f("portal", portal);
  f("can", flying);
  f("ending", ending);
  f("struck", struck);
  f("time_trig", time_trig);
  f("initX", initX);
  f("initY", initY);
  f("fin_x", fin_x);
  f("fin_y", fin_y);
  f("save_movement", save_movement);
  f("save_start", save_start);
}

// ---- the gauge ----

void dirn::on_create() {
  sprite_index = rt::spr("dirn");
  image_xscale = 1.5;
  image_yscale = -1.5;
  image_alpha = 0;
  image_angle = 0;
  image_blend = rt::c_white;
}

void dirn::on_step() {
  if (vumble_stuff* b = body(); b && b->ending == 1) return;
  if (vumble* v = rt::first<vumble>()) {
    x = v->x;
    y = v->y;
  }
  if (rt::pointer_pressed()) {
    init_x = rt::pointer_x();
    init_y = rt::pointer_y();
    tracking = 1;
  }
  if (tracking == 1 && rt::pointer_held()) {
    const double px = rt::pointer_x(), py = rt::pointer_y();
    const double a = rt::point_direction(init_x, init_y, px, py);
    if (a <= 45 || a >= 315) {
      image_angle = -90;
      fin_x = std::max(init_x - px, -100.0);
      fin_y = 0;
    } else if (a <= 135) {
      image_angle = 0;
      fin_y = std::min(init_y - py, 100.0);
      fin_x = 0;
    } else if (a <= 225) {
      image_angle = 90;
      fin_x = std::min(init_x - px, 100.0);
      fin_y = 0;
    } else {
      image_angle = 180;
      fin_y = std::max(init_y - py, -100.0);
      fin_x = 0;
    }
  }
  if (rt::pointer_released()) {
    fin_x = 0;
    fin_y = 0;
    image_yscale = 1;
    image_alpha = 0;
  }
  const double d = fin_x != 0 ? std::fabs(fin_x) : std::fabs(fin_y);
  if (d != 0) {
    image_yscale = 1 + 0.02 * d;
    image_alpha = 0.02 * d;
  }
  image_yscale = std::min(image_yscale, 2.0);
  image_alpha = std::min(image_alpha, 0.5);

  if (place_meeting<wall_collision>(x, y) || place_meeting<vumble_back>(x, y) || place_meeting<vumble_back2>(x, y)) {
    blocked = 1;
    image_blend = rt::c_red;
  } else if (rt::at_least(image_yscale, kMoveLength)) {
    blocked = 0;
    image_blend = rt::c_white;
  }
}
