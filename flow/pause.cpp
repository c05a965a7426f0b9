#include "flow/pause.h"

#include "flow/game_state.h"
#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"

VUMBLY_KIND(pause_overlay);
VUMBLY_KIND(resume);
VUMBLY_KIND(home);
VUMBLY_KIND(gui_music);
VUMBLY_KIND(gui_sound);

namespace {

int bg_sound() {
  static const int bg = rt::snd("bg");
  return bg;
}

// Closing the overlay by resume or home: the interface then runs its resume cooldown.
void close_overlay() {
  rt::each<pause_overlay>([](pause_overlay& o) { o.close(); });
  rt::each<main_gui>([](main_gui& g) { g.pause = 1; });
}

// The slowed copy of the game music, if it has started.
void stop_slowed_music() {
  if (gui_music* m = rt::first<gui_music>(); m && m->snd > 0) rt::audio().stop_handle(m->snd);
}

template <class Button>
void button_create(Button& b) {
  b.depth = -1000001;  // above the overlay, whose dimming is drawn on the GUI layer too
  auto& tw = rt::tweens();
  tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1.2, 1);
  tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1.2, 1);
}

template <class Button>
void button_animate(Button& b) {
  auto& tw = rt::tweens();
  if (b.pressed == 0) {
    tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.4, 1);
    tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.4, 1);
    b.pressed = 1;
  }
  if (rt::pointer_released() && b.doit == 1) {
    tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.6, 1.2, 1);
    tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.6, 1.2, 1);
    b.pressed = 1;
    b.can = 1;
    b.doit = 0;
  }
}

// Draws the button's picture and taps it on any release inside its hit box.
template <class Button>
void button_draw(Button& b, int picture, int hit) {
  rt::draw_sprite_ext(picture, static_cast<int>(b.image_index), b.x, b.y, b.image_xscale, b.image_yscale, 0,
                      rt::c_white, 1);
  if (gui_button(b, b.x, b.y, hit, 0, b.image_xscale, b.image_yscale, 0) == 1) b.make = 1;
}

template <class Button>
void button_fields(const Button& b, rt::FieldList& f) {
  f("make", b.make); f("doit", b.doit); f("pressed", b.pressed); f("can", b.can);
}

}  // namespace

// ---- pause_overlay ----

void pause_overlay::on_create() {
  depth = -1000000;  // the still picture covers the whole room
  rt::View& v = rt::view();
  surf_pause = rt::renderer().surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
  take_picture();
  rt::world().deactivate_all_except(this);
  rt::create<resume>(kGuiWidth / 2, 400);
  rt::create<home>(kGuiWidth / 2, 600);
  rt::create<gui_music>(200, 750);
  rt::create<gui_sound>(376, 750);
}

void pause_overlay::take_picture() {
  rt::Renderer& r = rt::renderer();
  if (r.surface_set_target(surf_pause)) {
    r.surface_copy_room(surf_pause);
    r.surface_reset_target();
  }
  rt::draw_set_blend(rt::Blend::normal);
}

void pause_overlay::close() {
  if (surf_pause > 0) rt::renderer().surface_free(surf_pause);
  surf_pause = -1;
  rt::draw_set_blend(rt::Blend::normal);
  rt::world().activate_all();
  destroy();
}

void pause_overlay::on_end_step() {
  if (!rt::renderer().surface_exists(surf_pause)) {
    rt::draw_set_blend(rt::Blend::normal);
    rt::world().activate_all();
  }
}

void pause_overlay::on_draw() {
  rt::Renderer& r = rt::renderer();
  const rt::View& v = rt::view();
  if (r.surface_exists(surf_pause)) {
    r.surface_draw(surf_pause, v.x, v.y, 1, 1, rt::c_white, 1);
  } else {
    if (surf_pause > 0) r.surface_free(surf_pause);
    surf_pause = r.surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    alarm[0] = 1;
  }
}

void pause_overlay::on_alarm(int which) {
  if (which != 0) return;
  take_picture();
  rt::world().deactivate_all_except(this, {rt::first<resume>(), rt::first<home>(), rt::first<gui_music>(),
                                          rt::first<gui_sound>()});
}

void pause_overlay::on_draw_gui() {
  // The dimming reaches past the GUI layer's edges, over the rest of a wider or taller
  // window's picture, as the other dialogs' dimming does.
  const double w = rt::room_width(), h = rt::room_height();
  rt::draw_rectangle_colour(-100, -100, w + 100, h + 100, rt::c_black, 0.8, false);
}

void pause_overlay::on_room_end() {
  if (surf_pause > 0) rt::renderer().surface_free(surf_pause);
  surf_pause = -1;
}

void pause_overlay::on_key_pressed(int code) {
  if (code == 'M') close();
}

// ---- resume ----

void resume::on_create() { button_create(*this); }

void resume::on_step() {
  if (make == 1) {
    make = 0;
    close_overlay();
    const int bg = bg_sound();
    if (rt::audio().sound_playing(bg)) stop_slowed_music();
    if (gui_music* m = rt::first<gui_music>()) {
      if (m->bg_song == 0 && game_state.music == 1) rt::audio().play(bg, 1, true);
      m->destroy();
    }
    rt::destroy_all<gui_sound>();
    rt::destroy_all<home>();
    destroy();
    return;
  }
  button_animate(*this);
}

void resume::on_draw_gui() {
  static const int pic = rt::spr("resume_sprite"), hit = rt::spr("pause_button_hit");
  button_draw(*this, pic, hit);
}

void resume::fields(rt::FieldList& f) const { button_fields(*this, f); }

// ---- home ----

void home::on_create() { button_create(*this); }

void home::on_step() {
  if (make == 1) {
    make = 0;
    close_overlay();
    if (rt::audio().sound_playing(bg_sound())) {
      stop_slowed_music();
      rt::audio().pause_all();
    }
    rt::room_goto(level_select_room());
    game_state.retry = 0;
    game_state.help = 0;
    rt::each<help_arrow>([](help_arrow& a) { a.Instance::destroy(); });
    reset_room_views(0, rt::rooms().count() - 1);
    destroy();
    return;
  }
  button_animate(*this);
}

void home::on_draw_gui() {
  static const int pic = rt::spr("home_sprite"), hit = rt::spr("pause_button_hit");
  button_draw(*this, pic, hit);
}

void home::fields(rt::FieldList& f) const { button_fields(*this, f); }

// ---- gui_music ----

void gui_music::on_create() {
  button_create(*this);
  image_speed = 0;
  image_index = game_state.music == 1 ? 0 : 1;
  bg_song = game_state.music == 1 ? 1 : 0;
  time = 0;
}

void gui_music::on_step() {
  // The slowed music counts its steps before a tap acts, so the step of the tap that switches
  // the music on is not one of them: it starts in the 6th step after the switch.
  if (game_state.music == 1) {
    if (time <= 20) ++time;
    if (time == 6) {
      snd = rt::audio().play(bg_sound(), 1, true);
      if (snd > 0) {
        rt::audio().set_pitch(snd, 0.4);
        rt::audio().set_position(snd, 5);
      }
      time = 25;
    }
  }
  if (make == 1) {
    make = 0;
    if (game_state.music == 1) {
      game_state.music = 0;
      rt::audio().stop_sound(bg_sound());
      snd = -1;
      save_game_field("music", 0);
      image_index = 1;
    } else {
      game_state.music = 1;
      time = 0;
      save_game_field("music", 1);
      image_index = 0;
    }
  }
  button_animate(*this);
}

void gui_music::on_draw_gui() {
  static const int pic = rt::spr("music"), hit = rt::spr("toggle_hit");
  button_draw(*this, pic, hit);
}

void gui_music::fields(rt::FieldList& f) const {
  button_fields(*this, f);
  f("bg_song", bg_song); f("time", time); f("snd", snd);
}

// ---- gui_sound ----

void gui_sound::on_create() {
  button_create(*this);
  image_speed = 0;
  image_index = game_state.sound == 1 ? 0 : 1;
}

void gui_sound::on_step() {
  if (make == 1) {
    make = 0;
    game_state.sound = game_state.sound == 1 ? 0 : 1;
    image_index = game_state.sound == 1 ? 0 : 1;
    save_game_field("sound", game_state.sound);
  }
  button_animate(*this);
}

void gui_sound::on_draw_gui() {
  static const int pic = rt::spr("sound"), hit = rt::spr("toggle_hit");
  button_draw(*this, pic, hit);
}

void gui_sound::fields(rt::FieldList& f) const { button_fields(*this, f); }
