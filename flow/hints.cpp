/*
 * Guides the player along a recorded solution and runs the dialog that leads to it. The square
 * clears move_examined when it starts a move; the arrow's next step turns the direction into a
 * move code, compares it with the path entry at move, and either advances or marks the mistake.
 * The dialog makes its two buttons, which remove themselves once it is gone. A button notes a tap
 * while drawing and acts on it in its step: asking for a video, restarting the room in hint mode
 * once available is 1, or closing.
 */
#include "flow/hints.h"

#include <algorithm>
#include <string>

#include "flow/ingame_gui.h"
#include "play/looks.h"
#include "play/move_record.h"
#include "play/square.h"
#include "runtime/ads.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/mathx.h"
#include "runtime/paths.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(help_arrow);
VUMBLY_KIND(help_glow);
VUMBLY_KIND(help_gui);
VUMBLY_KIND(watch_ad);
VUMBLY_KIND(watch_ad_close);

// A room's first hint direction is the move code the arrow shows.
static_assert(static_cast<int>(HintDirection::up) == move_up && static_cast<int>(HintDirection::right) == move_right &&
              static_cast<int>(HintDirection::down) == move_down && static_cast<int>(HintDirection::left) == move_left);

namespace {

// The square's direction at its last release, as a move code.
int move_code_of(double direction) {
  if (direction == 0) return 2;
  if (direction == 90) return 1;
  if (direction == 180) return 4;
  if (direction == 270) return 3;
  return 0;
}

}  // namespace

// ---- help_arrow ----

double help_arrow::path(int index) const {
  // Missing entries and indexes past the end both read as 0, which no swipe along an axis matches,
  // so an extra move after the solution counts as a mistake.
  if (index < 0 || index >= kHintPathLength) return 0;
  return inst[static_cast<size_t>(index)];
}

// This first code comes from the room's record, while the first move is checked against entry "1"
// of the hint file, as move starts at 1. The two have to agree, or the arrow points one way and
// marks that very swipe as wrong.
void help_arrow::on_create() { type = static_cast<int>(current_room().first_hint); }

void help_arrow::on_step() {
  // Aim at the expected direction, bobbing along its axis.
  if (mistake == 1 && aim_due == 1 && type >= 1 && type <= 4) {
    // The range check on type keeps the index within this table. Up has angle 0, so the picture
    // itself points up, and -90 turns it clockwise to the right.
    static const double kAngle[] = {0, 0, -90, 180, -270};
    image_angle = kAngle[type];
    const bool vertical = type == 1 || type == 3;
    auto& tw = rt::tweens();
    tw.fire(this, vertical ? rt::TweenProp::y : rt::TweenProp::x, rt::Ease::back_in_out, rt::TweenMode::patrol, -15,
            10, 1);
    // Drawing adds x and y to a fixed centre, so they are offsets here; the cross axis is sent to
    // 0 to keep the arrow on its line.
    tw.fire(this, vertical ? rt::TweenProp::x : rt::TweenProp::y, rt::Ease::back_in_out, rt::TweenMode::patrol, 0, 0,
            1);
    aim_due = 0;
  }

  bounce(glow_x, glow_line, 2, -120, 120);  // the light dots sweep

  // Examine a move the square has just started.
  if (vumble* sq = rt::first<vumble>(); sq && sq->movement == 0 && move_examined == 0) {
    last_move = move_code_of(sq->direction);
    // None of the arrow's methods sets mistake back to 1, so one wrong move keeps the mark showing
    // for as long as the arrow lives.
    if (last_move != path(move)) mistake = 0;
    awaiting_match = 1;
    move_examined = 1;
  }

  if (mistake == 0) {
    // Both values run out together after 40 steps (1 / 0.025 and 2 / 0.05), so the red mark
    // shrinks to nothing as it fades and then starts again.
    alpha -= 0.025;
    mis_scale -= 0.05;
    if (rt::at_most(alpha, 0)) {
      alpha = 1;
      mis_scale = 2;
    }
  }

  if (fading == 1) {
    alpha -= 0.05;
    main_alpha = alpha;
    if (rt::at_most(alpha, 0)) {
      this->Instance::destroy();
      return;
    }
  }

  scale = flicker(scale, 0.5, 0.7, kScreenFlicker);
  // Runs after the examination above so that a matching move advances the path in the same step;
  // the new aim is taken up in the next one.
  advance_help(*this);
}

void advance_help(help_arrow& self) {
  if (self.file_due == 1) {
    const RoomRecord& room = current_room();
    std::optional<std::string> path;
    if (room.has_hint()) path = rt::data_path(room.hint_file);
    if (path) {
      rt::KeyValueFile file = rt::KeyValueFile::open(*path);
      // An entry that is no move code (a damaged file) reads as 0, like a missing one.
      for (int i = 0; i < kHintPathLength; ++i) {
        const double entry = file.read_real("inst", std::to_string(i), 0);
        self.inst[static_cast<size_t>(i)] = rt::whole_in(entry, 0, 4).value_or(0);
      }
      file.close();
    } else {
      self.inst.fill(0);
    }
    self.file_due = 0;
  }
  // awaiting_match lets one swipe match one entry. With a path of 2, 2 the first right swipe would
  // otherwise run on through both, as last_move stays 2.
  if (self.last_move == self.path(self.move) && self.awaiting_match == 1) {
    ++self.move;
    self.type = static_cast<int>(self.path(self.move));
    self.aim_due = 1;
    self.awaiting_match = 0;
  }
}

void help_arrow::on_draw_gui() {
  static const int band = rt::spr("player_test"), circle = rt::spr("gui_circle_sprite"), arrow = rt::spr("arrow"),
                   mark = rt::spr("mistake");
  const double cx = kScreenWidth / 2;
  rt::draw_sprite_ext(band, 0, cx, 160, 12, 1.8, 0, rt::c_black, 0.7);
  rt::draw_sprite_ext(circle, 0, cx, 160, 1, 1, 0, rt::c_white, main_alpha);
  rt::draw_set_blend(rt::Blend::add);
  if (mistake == 1) rt::draw_sprite_ext(arrow, 0, x + cx, y + 160, 1, 1, image_angle, rt::c_white, main_alpha);
  draw_glow_lines(cx, 113, 208, 1.1, glow_x, scale, main_alpha);
  rt::draw_set_blend(rt::Blend::normal);
  if (mistake == 0) {
    rt::draw_sprite_ext(mark, 0, cx, 160, 1, 1, 0, rt::c_white, main_alpha);
    rt::draw_sprite_ext(mark, 0, cx, 160, mis_scale, mis_scale, 0, rt::c_red, alpha);
  }
}

void help_arrow::fields(rt::FieldList& f) const {
  f("make_over", file_due); f("move", move); f("type", type); f("make", aim_due); f("giveit", move_examined);
  f("dirn", last_move); f("make_it", awaiting_match); f("mistake", mistake); f("destroy", fading); f("alpha", alpha);
  f("mis_scale", mis_scale); f("main_alpha", main_alpha); f("scale", scale); f("glow_x", glow_x);
  f("glow_line", glow_line);
}

// ---- help_glow ----

void help_glow::on_step() { image_xscale = image_yscale = flicker(image_xscale, 1, 1.2, kScreenFlicker); }

void help_glow::on_draw_gui() {
  static const int line = rt::spr("help_glow_line"), glow = rt::spr("glow2");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(line, 0, kScreenWidth / 2, 100, image_xscale, image_yscale, 0, rt::c_white, 1);
  rt::draw_sprite_ext(glow, 0, kScreenWidth / 2, 140, image_xscale, image_yscale, 0, rt::c_white, 1);
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- the dialog ----

void help_gui::on_create() {
  av_color = pastel();
  rt::create<watch_ad>(kScreenWidth / 2, kScreenHeight / 2);
  rt::create<watch_ad_close>(kScreenWidth / 2, kScreenHeight / 2);
}

void help_gui::on_step() {
  const bool closed = open_close_step([this](double from, double to) {
    rt::tweens().fire(this, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, from, to, 1);
  });
  if (closed) {
    destroy();
    return;
  }
  // The granted text changes its colour.
  if (available == 1) pastel_step(time_color, av_color);
  if (rt::key_pressed(rt::key::subtract)) available = 1;
}

void help_gui::on_draw_gui() {
  static const int border = rt::spr("gui_border"), help = rt::spr("help");
  dim_screen(alpha - 0.4);
  // image_yscale serves as a height in pixels: the tween moves the panel's lower edge, which lies
  // at 420 when it is 0.
  nine_slice(border, 40, 380, 530, 420 + image_yscale, rec_alpha, rec_alpha);
  rt::draw_sprite_ext(help, 0, kScreenWidth / 2, 440, 1, 1, 0, rt::c_white, bulb_alpha);
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  const rt::Colour w = rt::c_white;
  if (available == 0)
    rt::draw_text_ext_transformed_colour(285, 500, "Watch Ad For Help", -1, -1, 0.8, 0.8, 0, w, w, w, w, bulb_alpha);
  else
    rt::draw_text_ext_transformed_colour(285, 500, "Congrats you got 1 Hint", -1, -1, 0.7, 0.7, 0, w, w, w, av_color,
                                         bulb_alpha);
}

void help_gui::fields(rt::FieldList& f) const {
  dialog_fields(f);
  f("available", available);
  f("time_color", time_color);
}

// ---- the buttons ----

template <class Self>
void help_button<Self>::on_create() {
  fire_scale_tweens(*this, 1, 1);
}

template <class Self>
void help_button<Self>::on_step() {
  note_press();
  animate_press(*this, 1, 1.2, 1.2, 1);
  help_gui* d = rt::first<help_gui>();
  // action_due is cleared after acting, so each tap acts once; was_tapped stays 1 from the first
  // tap on.
  if (was_tapped == 1 && action_due == 1 && d) {
    act(*d);
    action_due = 0;
  }
  if (!d) this->destroy();
}

template <class Self>
void help_button<Self>::take_tap(double hx, double hy, int hit) {
  if (tapped(hx, hy, hit, this->image_xscale, this->image_yscale)) {
    was_tapped = 1;
    action_due = 1;
  }
}

template <class Self>
void help_button<Self>::fields(rt::FieldList& f) const {
  tap_fields(f);
  f("make", was_tapped);
  f("rec", action_due);
}

template class help_button<watch_ad>;
template class help_button<watch_ad_close>;

void watch_ad::act(help_gui& d) {
  if (d.available == 0) {
    // A closing dialog would be gone before the reward came: no video is asked for then.
    if (d.closing == 0) {
      rt::ads().show_rewarded();
      // main_gui asks for an interstitial from a play_time of 4, so clearing the count puts the
      // next one off once a rewarded video has been requested.
      game_state.play_time = 0;
    }
  } else {
    rt::room_restart();
    game_state.help = true;
  }
}

void watch_ad::on_draw_gui() {
  static const int pic = rt::spr("help_button"), use = rt::spr("use"), hit = rt::spr("help_button_hit");
  const help_gui* d = rt::first<help_gui>();
  if (!d) return;
  if (d->available == 0) rt::draw_sprite_ext(pic, 0, x, 560, image_xscale, image_yscale, 0, rt::c_white, d->bulb_alpha);
  else rt::draw_sprite_ext(use, 0, x, 560, image_xscale, image_yscale, 0, rt::c_white, 1);
  take_tap(x, 560, hit);
}

void watch_ad_close::act(help_gui& d) {
  d.closing = 1;
  // Opening the dialog from the hint button sets buttons_active to 0; without this line the hint,
  // restart and store buttons would stay dead until the room starts again.
  rt::each<main_gui>([](main_gui& g) { g.buttons_active = 1; });
}

void watch_ad_close::on_draw_gui() {
  static const int pic = rt::spr("close"), hit = rt::spr("close_hit");
  const help_gui* d = rt::first<help_gui>();
  if (!d) return;
  // Picture and hit area share fixed coordinates near the panel's upper right corner. The
  // instance's own x and y are not used, so moving the button means changing both calls.
  rt::draw_sprite_ext(pic, 0, 490, 380, image_xscale, image_yscale, 0, rt::c_white, d->bulb_alpha);
  take_tap(490, 380, hit);
}
