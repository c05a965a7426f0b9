#include "flow/hints.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "flow/game_state.h"
#include "flow/ingame_gui.h"
#include "play/square.h"
#include "runtime/ads.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/mathx.h"
#include "runtime/paths.h"

VUMBLY_KIND(help_arrow);
VUMBLY_KIND(help_glow);
VUMBLY_KIND(help_gui);
VUMBLY_KIND(watch_ad);
VUMBLY_KIND(watch_ad_close);
VUMBLY_KIND(gui_help);

namespace {

double room_w() { return rt::room_width(); }
double room_h() { return rt::room_height(); }

// A random step of +0.1, -0.1 or 0, clamped.
double wander(double v, double lo, double hi) {
  return std::clamp(v + rt::rng().choose({0.1, -0.1, 0.0}), lo, hi);
}

// The light dots' sweep between -120 and 120.
void sweep(double& glow_x, int& glow_line) {
  if (glow_line == 0) {
    glow_x += 2;
    if (glow_x >= 120) glow_line = 1;
  } else {
    glow_x -= 2;
    if (glow_x <= -120) glow_line = 0;
  }
}

const rt::Colour kPastels[] = {rt::rgb(255, 255, 204), rt::rgb(255, 204, 229), rt::rgb(204, 255, 255)};
rt::Colour pastel() { return kPastels[rt::rng().irandom(0, 2)]; }

// The square's direction at its last release, as a move code.
int move_code_of(double direction) {
  if (direction == 0) return 2;
  if (direction == 90) return 1;
  if (direction == 180) return 4;
  if (direction == 270) return 3;
  return 0;
}

}  // namespace

// ---- the rooms with a hint ----

namespace {
const std::unordered_map<std::string, HintRoom>& hint_table() {
  static const std::unordered_map<std::string, HintRoom> table = {
      {"room8", {"inst_3.ini", 2}},
      {"room9", {"inst_4.ini", 2}},
      {"room20", {"inst_5.ini", 1}},
      {"room6", {"inst_6.ini", 1}},
      {"room7", {"inst_7.ini", 2}},
      {"room24", {"inst_8.ini", 3}},
      {"room29", {"inst_9.ini", 1}},
      {"room35", {"inst_10.ini", 2}},
      {"room13", {"inst_11.ini", 4}},
      {"room25", {"inst_12.ini", 4}},
      {"room11", {"inst_13.ini", 2}},
      {"room18", {"inst_14.ini", 2}},
      {"room31", {"inst_15.ini", 2}},
      {"room21", {"inst_16.ini", 1}},
      {"room41", {"inst_17.ini", 2}},
      {"room37", {"inst_18.ini", 2}},
      {"room26", {"inst_19.ini", 2}},
      {"room12", {"inst_20.ini", 2}},
      {"room17", {"inst_30.ini", 1}},
      {"room28", {"inst_31.ini", 2}},
      {"room27", {"inst_32.ini", 2}},
      {"room16", {"inst_33.ini", 1}},
      {"room30", {"inst_34.ini", 4}},
      {"room32", {"inst_35.ini", 1}},
      {"room36", {"inst_36.ini", 1}},
      {"room40", {"inst_37.ini", 1}},
      {"room15", {"inst_38.ini", 2}},
      {"room44", {"inst_39.ini", 3}},
      {"room43", {"inst_21.ini", 2}},
      {"room5", {"inst_22.ini", 3}},
      {"room77", {"inst_60.ini", 2}},
      {"room33", {"inst_23.ini", 2}},
      {"room10", {"inst_24.ini", 2}},
      {"room19", {"inst_25.ini", 1}},
      {"room42", {"inst_26.ini", 1}},
      {"room39", {"inst_27.ini", 4}},
      {"room38", {"inst_28.ini", 1}},
      {"room34", {"inst_29.ini", 2}},
      {"room78", {"inst_61.ini", 1}},
      {"room59", {"inst_46.ini", 1}},
      {"room57", {"inst_44.ini", 1}},
      {"room60", {"inst_47.ini", 3}},
      {"room55", {"inst_42.ini", 1}},
      {"room61", {"inst_48.ini", 2}},
      {"room54", {"inst_41.ini", 4}},
      {"room53", {"inst_40.ini", 2}},
      {"room58", {"inst_45.ini", 1}},
      {"room56", {"inst_43.ini", 2}},
      {"room71", {"inst_56.ini", 1}},
      {"room72", {"inst_57.ini", 2}},
      {"room62", {"inst_59.ini", 4}},
      {"room68", {"inst_53.ini", 3}},
      {"room65", {"inst_50.ini", 1}},
      {"room66", {"inst_51.ini", 2}},
      {"room73", {"inst_58.ini", 2}},
      {"room64", {"inst_49.ini", 1}},
      {"room69", {"inst_54.ini", 1}},
      {"room70", {"inst_55.ini", 4}},
      {"room80", {"inst_63.ini", 1}},
      {"room83", {"inst_66.ini", 1}},
      {"room86", {"inst_69.ini", 3}},
      {"room87", {"inst_70.ini", 2}},
      {"room81", {"inst_64.ini", 4}},
      {"room82", {"inst_65.ini", 4}},
      {"room84", {"inst_67.ini", 2}},
      {"room85", {"inst_68.ini", 2}},
      {"room79", {"inst_62.ini", 2}},
      {"room67", {"inst_52.ini", 1}},
  };
  return table;
}
}  // namespace

HintRoom hint_room(std::string_view room) {
  auto it = hint_table().find(std::string(room));
  return it == hint_table().end() ? HintRoom{"", 1} : it->second;
}

std::vector<std::string> hint_room_names() {
  std::vector<std::string> names;
  for (const auto& [name, room] : hint_table()) names.push_back(name);
  return names;
}

// ---- help_arrow ----

double help_arrow::path(int index) const {
  if (index < 0 || index >= kHintPathLength) return 0;
  return inst[static_cast<size_t>(index)];
}

void help_arrow::on_create() { type = hint_room(rt::room_name()).first; }

void help_arrow::on_step() {
  // Aim at the expected direction, bobbing along its axis.
  if (mistake == 1 && make == 1 && type >= 1 && type <= 4) {
    static const double kAngle[] = {0, 0, -90, 180, -270};
    image_angle = kAngle[type];
    const bool vertical = type == 1 || type == 3;
    auto& tw = rt::tweens();
    tw.fire(this, vertical ? rt::TweenProp::y : rt::TweenProp::x, rt::Ease::back_in_out, rt::TweenMode::patrol, -15,
            10, 1);
    tw.fire(this, vertical ? rt::TweenProp::x : rt::TweenProp::y, rt::Ease::back_in_out, rt::TweenMode::patrol, 0, 0,
            1);
    make = 0;
  }

  sweep(glow_x, glow_line);

  // Examine a move the square has just started.
  if (vumble* sq = rt::first<vumble>(); sq && sq->movement == 0 && giveit == 0) {
    dirn = move_code_of(sq->direction);
    if (dirn != path(move)) mistake = 0;
    make_it = 1;
    giveit = 1;
  }

  if (mistake == 0) {
    alpha -= 0.025;
    mis_scale -= 0.05;
    if (rt::at_most(alpha, 0)) {
      alpha = 1;
      mis_scale = 2;
    }
  }

  if (destroy == 1) {
    alpha -= 0.05;
    main_alpha = alpha;
    if (rt::at_most(alpha, 0)) {
      this->Instance::destroy();
      return;
    }
  }

  scale = wander(scale, 0.5, 0.7);
  advance_help(*this);
}

void advance_help(help_arrow& self) {
  if (self.make_over == 1) {
    const HintRoom room = hint_room(rt::room_name());
    std::optional<std::string> path;
    if (room.file[0] != '\0') path = rt::data_path(room.file);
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
    self.make_over = 0;
  }
  if (self.dirn == self.path(self.move) && self.make_it == 1) {
    ++self.move;
    self.type = static_cast<int>(self.path(self.move));
    self.make = 1;
    self.make_it = 0;
  }
}

void help_arrow::on_draw_gui() {
  static const int band = rt::spr("player_test"), circle = rt::spr("gui_circle_sprite"), arrow = rt::spr("arrow"),
                   line = rt::spr("glow_line"), dot = rt::spr("glow_line_dot"), mark = rt::spr("mistake");
  const double cx = kGuiWidth / 2;
  rt::draw_sprite_ext(band, 0, cx, 160, 12, 1.8, 0, rt::c_black, 0.7);
  rt::draw_sprite_ext(circle, 0, cx, 160, 1, 1, 0, rt::c_white, main_alpha);
  rt::draw_set_blend(rt::Blend::add);
  if (mistake == 1) rt::draw_sprite_ext(arrow, 0, x + cx, y + 160, 1, 1, image_angle, rt::c_white, main_alpha);
  for (double ly : {113.0, 208.0}) {
    rt::draw_sprite_ext(line, 0, cx, ly, 1.1, 0.6, 0, rt::c_white, 1);
    rt::draw_sprite_ext(dot, 0, cx + glow_x, ly, scale, scale, 0, rt::c_white, main_alpha);
  }
  rt::draw_set_blend(rt::Blend::normal);
  if (mistake == 0) {
    rt::draw_sprite_ext(mark, 0, cx, 160, 1, 1, 0, rt::c_white, main_alpha);
    rt::draw_sprite_ext(mark, 0, cx, 160, mis_scale, mis_scale, 0, rt::c_red, alpha);
  }
}

void help_arrow::fields(rt::FieldList& f) const {
  f("make_over", make_over); f("move", move); f("type", type); f("make", make); f("giveit", giveit);
  f("dirn", dirn); f("make_it", make_it); f("mistake", mistake); f("destroy", destroy); f("alpha", alpha);
  f("mis_scale", mis_scale); f("main_alpha", main_alpha); f("scale", scale); f("glow_x", glow_x);
  f("glow_line", glow_line);
}

// ---- help_glow ----

void help_glow::on_step() { image_xscale = image_yscale = wander(image_xscale, 1, 1.2); }

void help_glow::on_draw_gui() {
  static const int line = rt::spr("help_glow_line"), glow = rt::spr("glow2");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(line, 0, kGuiWidth / 2, 100, image_xscale, image_yscale, 0, rt::c_white, 1);
  rt::draw_sprite_ext(glow, 0, kGuiWidth / 2, 140, image_xscale, image_yscale, 0, rt::c_white, 1);
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- the dialogs ----

namespace {

// Opening, closing and the granted text's colour change, shared by both dialogs.
template <class Dialog>
void dialog_step(Dialog& d) {
  if (d.start == 0) {
    d.alpha = std::min(1.0, d.alpha + 0.08);
    if (rt::at_least(d.alpha, 0.7)) {
      d.rec_alpha += 0.06;
      if (d.can == 0) {
        rt::tweens().fire(&d, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
        d.can = 1;
      }
      if (rt::at_least(d.rec_alpha, 1)) {
        d.rec_alpha = 1;
        d.bulb_alpha = std::min(1.0, d.bulb_alpha + 0.08);
      }
    }
  } else {
    if (d.can == 1) {
      rt::tweens().fire(&d, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, 200, 1, 1);
      d.can = 0;
    }
    d.alpha -= 0.05;
    d.rec_alpha -= 0.05;
    d.bulb_alpha -= 0.05;
    if (rt::at_most(d.bulb_alpha, 0)) {
      d.destroy();
      return;
    }
  }
  if (d.available == 1) {
    if (++d.time_color >= 30) {
      d.av_color = pastel();
      d.time_color = 0;
    }
  }
  if (rt::key_pressed(rt::key::subtract)) d.available = 1;
}

template <class Dialog>
void dialog_draw(const Dialog& d) {
  static const int border = rt::spr("gui_border"), help = rt::spr("help");
  rt::draw_rectangle_colour(-100, -100, room_w() + 100, room_h() + 100, rt::c_black, d.alpha - 0.4, false);
  nine_slice(border, 40, 380, 530, 420 + d.image_yscale, d.rec_alpha, d.rec_alpha);
  if constexpr (std::is_same_v<Dialog, help_gui>)
    rt::draw_sprite_ext(help, 0, kGuiWidth / 2, 440, 1, 1, 0, rt::c_white, d.bulb_alpha);
  else
    rt::draw_sprite_ext(help, 0, 270, 440, 1, 1, 0, rt::c_white, d.bulb_alpha);
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  const rt::Colour w = rt::c_white;
  if (d.available == 0)
    rt::draw_text_ext_transformed_colour(285, 500, "Watch Ad For Help", -1, -1, 0.8, 0.8, 0, w, w, w, w, d.bulb_alpha);
  else
    rt::draw_text_ext_transformed_colour(285, 500, "Congrats you got 1 Hint", -1, -1, 0.7, 0.7, 0, w, w, w, d.av_color,
                                         d.bulb_alpha);
}

// The press animation and the pointer's press point, shared by the two buttons.
template <class Button>
void button_step_common(Button& b) {
  if (rt::pointer_pressed()) {
    b.mo_x = rt::pointer_x();
    b.mo_y = rt::pointer_y();
  }
  auto& tw = rt::tweens();
  if (b.pressed == 0) {
    tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.2, 1);
    tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.2, 1);
    b.pressed = 1;
  }
  if (rt::pointer_released() && b.doit == 1) {
    tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1, 1);
    tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1, 1);
    b.pressed = 1;
    b.can = 1;
    b.doit = 0;
  }
}

template <class Button>
void button_create_common(Button& b) {
  auto& tw = rt::tweens();
  tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1, 1);
  tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1, 1);
}

// A release inside the box, near its press point, counts as a tap.
template <class Button>
void button_hit(Button& b, double hx, double hy, int hit) {
  if (gui_button(b, hx, hy, hit, 0, b.image_xscale, b.image_yscale, 0) == 1 && near_press_point(b.mo_x, b.mo_y, 80)) {
    b.make = 1;
    b.rec = 1;
  }
}

}  // namespace

void help_gui::on_create() {
  av_color = pastel();
  rt::create<watch_ad>(kGuiWidth / 2, kGuiHeight / 2);
  rt::create<watch_ad_close>(kGuiWidth / 2, kGuiHeight / 2);
}

void help_gui::on_step() { dialog_step(*this); }
void help_gui::on_draw_gui() { dialog_draw(*this); }

void help_gui::fields(rt::FieldList& f) const {
  f("alpha", alpha); f("rec_alpha", rec_alpha); f("bulb_alpha", bulb_alpha); f("can", can); f("start", start);
  f("available", available); f("time_color", time_color);
}

void watch_ad::on_create() { button_create_common(*this); }

void watch_ad::on_step() {
  button_step_common(*this);
  help_gui* d = rt::first<help_gui>();
  if (make == 1 && rec == 1 && d) {
    if (d->available == 0) {
      // A closing dialog would be gone before the reward came: no video is asked for then.
      if (d->start == 0) {
        rt::ads().show_rewarded();
        game_state.play_time = 0;
      }
    } else {
      rt::room_restart();
      game_state.help = 1;
    }
    rec = 0;
  }
  if (!d) destroy();
}

void watch_ad::on_draw_gui() {
  static const int pic = rt::spr("help_button"), use = rt::spr("use"), hit = rt::spr("help_button_hit");
  const help_gui* d = rt::first<help_gui>();
  if (!d) return;
  if (d->available == 0) rt::draw_sprite_ext(pic, 0, x, 560, image_xscale, image_yscale, 0, rt::c_white, d->bulb_alpha);
  else rt::draw_sprite_ext(use, 0, x, 560, image_xscale, image_yscale, 0, rt::c_white, 1);
  button_hit(*this, x, 560, hit);
}

void watch_ad::fields(rt::FieldList& f) const {
  f("make", make); f("rec", rec); f("mo_x", mo_x); f("mo_y", mo_y); f("doit", doit); f("pressed", pressed);
  f("can", can);
}

void watch_ad_close::on_create() { button_create_common(*this); }

void watch_ad_close::on_step() {
  button_step_common(*this);
  help_gui* d = rt::first<help_gui>();
  if (make == 1 && rec == 1 && d) {
    d->start = 1;
    rt::each<main_gui>([](main_gui& g) { g.work = 1; });
    rec = 0;
  }
  if (!d) destroy();
}

void watch_ad_close::on_draw_gui() {
  static const int pic = rt::spr("close"), hit = rt::spr("close_hit");
  const help_gui* d = rt::first<help_gui>();
  if (!d) return;
  rt::draw_sprite_ext(pic, 0, 490, 380, image_xscale, image_yscale, 0, rt::c_white, d->bulb_alpha);
  button_hit(*this, 490, 380, hit);
}

void watch_ad_close::fields(rt::FieldList& f) const {
  f("make", make); f("rec", rec); f("mo_x", mo_x); f("mo_y", mo_y); f("doit", doit); f("pressed", pressed);
  f("can", can);
}

// ---- gui_help ----

void gui_help::on_create() { av_color = pastel(); }
void gui_help::on_step() { dialog_step(*this); }

void gui_help::on_draw_gui() {
  static const int close = rt::spr("close"), watch = rt::spr("help_button"), use = rt::spr("use");
  dialog_draw(*this);
  if (available == 0) {
    if (screen_gui_help(490, 380, close, 0, 1, 1, bulb_alpha, 0) == 1) {
      start = 1;
      rt::each<main_gui>([](main_gui& g) { g.work = 1; });
    }
    if (screen_gui_help(270, 560, watch, 0, 1, 1, bulb_alpha, 0) == 1 && start == 0) {
      // The persistent controller shows the video interstitial on its next step.
      set_interstitial_due();
      game_state.play_time = 0;
    }
  } else if (screen_gui_help(270, 560, use, 0, 1, 1, bulb_alpha, 0) == 1) {
    rt::room_restart();
    game_state.help = 1;
  }
}

void gui_help::fields(rt::FieldList& f) const {
  f("alpha", alpha); f("rec_alpha", rec_alpha); f("bulb_alpha", bulb_alpha); f("can", can); f("start", start);
  f("available", available); f("time_color", time_color);
}
