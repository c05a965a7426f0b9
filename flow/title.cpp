/*
 * Runs the title screen: layers that sway with an orbit, falling sparks and streaks, a gear with
 * four settings buttons, and the start of the game. bg_rotator circles the rotator, and its
 * position shifts the background layers by different amounts. A release close to its press, with
 * the settings shut, ends the orbit; a tween on bg_rotator's y then pulls the layers apart under a
 * darkening veil until go_on chooses the next room. The rotator has to be created first, because
 * bg_rotator looks it up once in on_create.
 */
#include "flow/title.h"

#include <algorithm>

#include "build_settings.h"
#include "flow/active.h"
#include "flow/level_select.h"
#include "flow/widgets.h"
#include "play/looks.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/mathx.h"
#include "runtime/web.h"
#include "state/constants.h"
#include "state/game_state.h"
#include "state/room_table.h"
#include "state/save_file.h"

VUMBLY_KIND(rotator);
VUMBLY_KIND(bg_rotator);
VUMBLY_KIND(tap);
VUMBLY_KIND(setting);
VUMBLY_KIND(developer);
VUMBLY_KIND(music_toggle);
VUMBLY_KIND(sound_toggle);
VUMBLY_KIND(star);
VUMBLY_KIND(bg_part);
VUMBLY_KIND(line);

namespace {

constexpr rt::Colour kSparkTint = rt::rgb(91, 211, 247);
// Depths: the gear's dimming veil lies over the picture, the settings buttons over the veil,
// and the start veil over everything.
constexpr double kGearDepth = -10, kButtonDepth = -20, kStartVeilDepth = -1000;

double room_w() { return rt::room_width(); }

// The layers' fixed offsets (layers 1 to 5) and their depth factors.
constexpr double kLayerX[6] = {0, 250, -100, -100, 0, 0};
constexpr double kLayerY[6] = {0, 0, 350, 350, 100, 500};
// Entry 0 is a filler so that a layer's number is its index. A larger factor sways more: at x =
// 128 layer 1 shifts by 2.56 and layer 5 by 12.8.
constexpr double kLayerFactor[6] = {0, 0.02, 0.04, 0.04, 0.07, 0.1};

}  // namespace

// ---- rotator ----

void rotator::on_create() {
  rt::create<tap>(room_w() / 2, 1100);
  rt::create<setting>(650, 100);
  spawn_due = 1;
}

void rotator::on_step() {
  if (spawn_due != 1) return;
  spawn_due = 0;
  // The alarm sets spawn_due again, so two sparks and two streaks appear about every 20 steps.
  alarm[0] = 20;
  for (int k = 0; k < 2; ++k) rt::create<bg_part>(rt::rng().real(0, room_w()), -20);
  for (int k = 0; k < 2; ++k) rt::create<line>(rt::rng().real(-100, 400), rt::rng().real(-60, 550));
}

void rotator::on_alarm(int which) {
  if (which == 0) spawn_due = 1;
}

// ---- bg_rotator ----

void bg_rotator::on_create() {
  target = rt::first<rotator>();
  // Degrees per step: a full turn takes 180 steps.
  myspeed = 2;
  length = 128;
  place = 0;
  alpha = 1;
  light_alpha = 1;
  rec_alpha = 0;
  orbiting = 1;
  init_x = init_y = 0;
  depth = kStartVeilDepth;
  rt::rooms().background(0).blend = rt::rgb(0, 69, 102);
}

void bg_rotator::on_step() {
  rt::Game& g = rt::game();
  const setting* gear = rt::first<setting>();
  if (rt::pointer_pressed()) {
    init_x = rt::pointer_x();
    init_y = rt::pointer_y();
    // A press on the gear is recorded as (0, 0), far from where it is let go, so opening or
    // closing the settings does not also start the game.
    if (gear && gear->pressed_on == 1) init_x = init_y = 0;
  }
  // A start needs the release within 5 of the press on both axes, so a drag does not count. The
  // orbiting test stops a second tap from starting the exit again.
  if (rt::pointer_released() && gear && !gear->open() && orbiting == 1 &&
      rt::at_most(std::fabs(rt::pointer_x() - init_x), 5) && rt::at_most(std::fabs(rt::pointer_y() - init_y), 5))
    begin_start();

  if (orbiting == 1) {
    if (target) {
      x = target->x + rt::lengthdir_x(length, place);
      y = target->y + rt::lengthdir_y(length, place);
    }
    place -= myspeed;
    for (int layer = 1; layer <= 5; ++layer) {
      g.rooms().background(layer).x = kLayerX[layer] + kLayerFactor[layer] * x;
      g.rooms().background(layer).y = kLayerY[layer] + kLayerFactor[layer] * y;
    }
  }

  alpha = flicker(alpha, 0.3, 0.8, kScreenFlicker);
  light_alpha = flicker(light_alpha, 0.6, 1, kScreenFlicker);
  g.rooms().background(3).alpha = alpha;

  // Here y is the tween's value, running from 0 to -800, and no longer a place on the orbit.
  // Layers 1 and 5 move up with it and layers 2 to 4 move down: at y = -300 layer 1 is 300 above
  // its saved place and layer 4 is 300 below.
  if (orbiting == 0) {
    g.rooms().background(1).y = bg_fin2 + y;
    g.rooms().background(5).y = bg_fin6 + y;
    g.rooms().background(2).y = bg_fin3 - y;
    g.rooms().background(3).y = bg_fin4 - y;
    g.rooms().background(4).y = bg_fin5 - y;
    rec_alpha += 0.01;
    // The limit lies short of the tween's end at -800, so the room is left while the layers are
    // still moving.
    if (rt::at_most(y, -750)) go_on();
  }
}

void bg_rotator::begin_start() {
  rt::Game& g = rt::game();
  // Ends the orbit so that it no longer writes y, which the tween below takes over.
  orbiting = 0;
  // The exit adds y to these saved places, so the layers leave from where the orbit left them. The
  // names run one ahead of the layers: bg_fin2 belongs to layer 1 and bg_fin6 to layer 5.
  bg_fin2 = g.rooms().background(1).y;
  bg_fin3 = g.rooms().background(2).y;
  bg_fin4 = g.rooms().background(3).y;
  bg_fin5 = g.rooms().background(4).y;
  bg_fin6 = g.rooms().background(5).y;
  const int sound = sound_named("start_sound");
  if (game_state.sound) rt::audio_play(sound, 1, false);
  g.tweens().fire(this, rt::TweenProp::y, rt::Ease::back_in, rt::TweenMode::once, 0, -800, 0.4);
}

void bg_rotator::go_on() {
  rt::Game& g = rt::game();
  // Until the tutorial flag is set, the first tutorial room comes before the level select.
  if (!game_state.tut) {
    g.set_gui_size(kScreenWidth, kScreenHeight);
    rt::room_goto(tutorial_room(TutorialStep::first).name);
    return;
  }
  g.rooms().preset_views(rt::View{}, 0);  // the screen's own view, in every room
  rt::room_goto(level_select_room());
}

void bg_rotator::on_draw() {
  static const int light = rt::spr("light_effect");
  static const int veil = rt::spr("line_sprite");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(light, 0, 120, 80, 3, 3, 0, kSparkTint, light_alpha);
  rt::draw_sprite_ext(light, 0, 640, 420, 2.5, 2.5, 0, kSparkTint, light_alpha);
  rt::draw_sprite_ext(light, 0, 300, 1180, 4, 2, 0, kSparkTint, light_alpha);
  rt::draw_set_blend(rt::Blend::normal);
  // Drawn last, so it covers the lights as well; it stays invisible until the exit raises
  // rec_alpha.
  rt::draw_sprite_ext(veil, 0, room_w() / 2, -10, 35, 41, 0, rt::c_black, rec_alpha);
}

void bg_rotator::on_key_pressed(int code) {
  if (code == rt::key::enter) rt::game_restart();
}

void bg_rotator::fields(rt::FieldList& f) const {
  f("myspeed", myspeed);
  f("length", length);
  f("place", place);
  f("alpha", alpha);
  f("light_alpha", light_alpha);
  f("rec_alpha", rec_alpha);
  f("can", orbiting);
  f("init_x", init_x);
  f("init_y", init_y);
  f("bg_fin2", bg_fin2);
  f("bg_fin3", bg_fin3);
  f("bg_fin4", bg_fin4);
  f("bg_fin5", bg_fin5);
  f("bg_fin6", bg_fin6);
}

// ---- tap ----

void tap::on_create() {
  static const int picture = rt::spr("tap_sprite");
  sprite_index = picture;
  alpha = 1;
}

void tap::on_step() {
  alpha = flicker(alpha, 0.6, 1, kScreenFlicker);
  image_alpha = alpha;
}

void tap::on_key_pressed(int code) {
  if (code == rt::key::up) rt::room_goto_next();
}

// ---- the gear ----

bool setting::open() const {
  static const int closed = rt::spr("setting_sprite");
  // The picture itself is the state: there is no separate flag, so changing sprite_index opens or
  // closes the gear for the rest of the file.
  return sprite_index != closed;
}

void setting::on_create() {
  static const int closed = rt::spr("setting_sprite");
  sprite_index = closed;
  depth = kGearDepth;
  pressed_on = 0;
  alpha = 1;
}

void setting::on_step() {
  if (open()) image_angle = 0;
  else image_angle += 0.2;
  alpha = flicker(alpha, 0.3, 0.8, kScreenFlicker);
}

void setting::on_pressed() {
  fire_scale_tweens(*this, 1, 1.5, rt::Ease::back_out, 0.2);
  pressed_on = 1;
}

void setting::on_released() {
  // A release counts only if the press has already swollen the gear to 1.1. One that began
  // elsewhere finds it at scale 1 and is ignored.
  if (!rt::at_least(image_xscale, 1.1)) return;
  static const int closed = rt::spr("setting_sprite");
  static const int back = rt::spr("gui_back");
  if (!open()) {
    sprite_index = back;
    // music_toggle stands for all four buttons, which are made and destroyed together. With the
    // gear at y = 100 they sit at 200, 300, 400 and 500.
    if (!rt::exists<music_toggle>()) {
      rt::create<developer>(x, y + 100);
      rt::create<music_toggle>(x, y + 200);
      rt::create<sound_toggle>(x, y + 300);
      rt::create<star>(x, y + 400);
    }
  } else {
    sprite_index = closed;
    rt::destroy_all<music_toggle>();
    rt::destroy_all<sound_toggle>();
    rt::destroy_all<developer>();
    rt::destroy_all<star>();
  }
}

void setting::on_global_released() {
  // Heard wherever the pointer is let go, so the gear also shrinks back when the finger has slid
  // off it.
  if (!rt::at_least(image_xscale, 1.1)) return;
  fire_scale_tweens(*this, 1.5, 1, rt::Ease::back_out, 0.2);
  pressed_on = 0;
}

void setting::on_draw() {
  static const int veil = rt::spr("line_sprite");
  static const int effect = rt::spr("effect");
  // Drawn before the gear, which therefore stays bright; the buttons escape the dimming through
  // their own depth.
  if (open()) rt::draw_sprite_ext(veil, 0, room_w() / 2, -50, 25, 50, 0, rt::c_black, 0.6);
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, kSparkTint, alpha);
  rt::draw_sprite_ext(effect, 0, x, y, image_xscale, image_yscale, 0, kSparkTint, alpha);
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- the settings buttons ----

template <class Self>
void settings_button<Self>::on_create() {
  this->sprite_index = rt::spr(picture());
  this->depth = kButtonDepth;
  // The frame shows a state, such as on or off, so it must not animate by itself.
  this->image_speed = 0;
  // The handlers below compare this with the current frame to ignore input from the frame in which
  // the button was made.
  born = rt::game().frame_count();
  fire_scale_tweens(*this, 1.5, 1, rt::Ease::back_out, 0.4);
}

template <class Self>
void settings_button<Self>::on_step() {}

template <class Self>
void settings_button<Self>::on_pressed() {
  if (born == rt::game().frame_count()) return;
  fire_scale_tweens(*this, 1, 1.5, rt::Ease::back_out, 0.2);
}

// The release that opened the settings made these buttons: it is not theirs.
template <class Self>
void settings_button<Self>::on_global_released() {
  if (born == rt::game().frame_count()) return;
  // A new button starts at scale 1.5, so without the frame check above this size test would take
  // it for a pressed one.
  if (rt::at_least(this->image_xscale, 1.1)) fire_scale_tweens(*this, 1.5, 1, rt::Ease::back_out, 0.2);
}

template <class Self>
void settings_button<Self>::on_released() {
  if (born == rt::game().frame_count()) return;
  fire_scale_tweens(*this, 1.5, 1, rt::Ease::back_out, 0.2);
  act();
}

// The bodies are in this file, so each button class is instantiated here; a new one needs its own
// line.
template class settings_button<developer>;
template class settings_button<music_toggle>;
template class settings_button<sound_toggle>;
template class settings_button<star>;

void developer::act() { rt::room_goto(room_of(RoomKind::credits).name); }

// Set on every step, so the picture follows the state whoever changes it: frame 0 is on, frame 1
// off.
void music_toggle::on_step() { image_index = game_state.music ? 0 : 1; }

void music_toggle::act() {
  const int menu = sound_named("main_intro");
  rt::Audio& a = rt::audio();
  if (game_state.music) {
    game_state.music = false;
    if (a.sound_playing(menu)) a.stop_sound(menu);
  } else {
    game_state.music = true;
    // The playing check keeps a second looping copy from starting over the first.
    if (!a.sound_playing(menu)) a.play(menu, 1, true);
  }
  // The call names only the field, so the new value has to be in game_state before it.
  save_game_field(SavedField::music);
}

void sound_toggle::on_step() { image_index = game_state.sound ? 0 : 1; }

void sound_toggle::act() {
  game_state.sound = !game_state.sound;
  save_game_field(SavedField::sound);
}

void star::act() { rt::open_url(build_settings::store_url); }

// ---- sparks and streaks ----

void bg_part::on_create() {
  static const int picture = rt::spr("bg_part");
  sprite_index = picture;
  const double s = rt::rng().choose({0.8, 1.0, 1.2, 1.4});
  image_xscale = image_yscale = s;
  tint = kSparkTint;
  const double spd = rt::rng().choose({2.0, 3.0, 5.0, 6.0});
  // Down is 270, so sparks fall within 40 degrees of vertical.
  motion_set(rt::rng().real(230, 310), spd);
  time = 0;
  alpha = 0.7;
}

void bg_part::on_step() {
  time += 1;
  image_xscale -= 0.006;
  image_yscale = image_xscale;
  // A spark that starts at 0.8 turns white after about 34 steps, one that starts at 1.4 after
  // about 134.
  if (rt::at_most(image_xscale, 0.6)) tint = rt::c_white;
  alpha = flicker(alpha, 0.2, 0.7, kScreenFlicker);
  // Tested for equality, so the extra speed is added once.
  if (time == 40) set_speed(speed() + rt::rng().choose({2.0, 3.0, 5.0, 8.0}));
  // The room is 1280 high, so at 1400 the spark is well below the visible part.
  if (rt::at_most(image_xscale, 0) || y > 1400) destroy();
}

void bg_part::on_draw() {
  static const int effect = rt::spr("effect");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tint, 1);
  rt::draw_sprite_ext(effect, 0, x, y, image_xscale / 2, image_yscale / 2, 0, tint, alpha);
  rt::draw_set_blend(rt::Blend::normal);
}

void line::on_create() {
  static const int picture = rt::spr("light_line");
  sprite_index = picture;
  image_xscale = 0.1;
  image_yscale = 0;
  image_angle = 20;
  motion_set(290, 10);
  grow = 1;
}

void line::on_step() {
  // The streak lengthens to 14 in about 70 steps and shrinks at half that rate.
  if (grow == 1) {
    image_yscale += 0.2;
    if (rt::at_least(image_yscale, 14)) grow = 0;
  } else {
    image_yscale -= 0.1;
    if (rt::at_most(image_yscale, 0)) grow = 1;
  }
  // It fades only while long: 20 steps of growing past 10 and 40 of shrinking back cost about 0.6
  // of its alpha.
  if (rt::at_least(image_yscale, 10)) image_alpha -= 0.01;
  // Direction 290 at speed 10 falls about 9.4 a step, so a streak passes 1400 after roughly 90 to
  // 155 steps, depending on its starting height.
  if (y > 1400) destroy();
}

void line::on_draw() {
  static const int glow = rt::spr("glow_part_sprite");
  rt::draw_set_blend(rt::Blend::mix);
  draw_self();
  rt::draw_set_blend(rt::Blend::add);
  // Puts the glow at the streak's lower tip, 448 away at full length. Turning the picture by 20
  // swings its downward axis from 270 to 290, which is the -70 used here and the direction of
  // travel.
  const double reach = image_yscale * 32;
  rt::draw_sprite_ext(glow, 0, x + rt::lengthdir_x(reach, -70), y + rt::lengthdir_y(reach, -70), 0.6, 0.6, 0,
                      rt::c_white, 0.8);
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- the room ----

void place_rm_start() {
  rt::Game& g = rt::game();
  // The title is laid out for a 720 x 1280 view shown on the screen.
  rt::Room& room = g.rooms().current();
  // The size is set before anything is created, because rotator reads the room's width to centre
  // the tap picture at 360.
  room.width = 720;
  room.height = 1280;
  rt::View& v = g.rooms().view();
  v.x = v.y = 0;
  v.w = 720;
  v.h = 1280;
  v.port_x = v.port_y = 0;
  v.port_w = kScreenWidth;
  v.port_h = kScreenHeight;
  static const char* const layers[6] = {"title_back0", "title_back1", "title_back2",
                                        "title_back3", "title_back4", "title_back5"};
  for (int k = 0; k < 6; ++k) {
    rt::BackgroundLayer& b = g.rooms().background(k);
    b.picture = rt::bkg(layers[k]);
    b.visible = true;
  }
  // The hills in front sway sideways with the orbit; repeated, they reach both edges.
  g.rooms().background(5).htiled = true;
  rt::create<rotator>(0, 0);
  // (128, 0) is the orbit's own point at angle 0, one radius to the right of the rotator.
  rt::create<bg_rotator>(128, 0);
  const int menu = sound_named("main_intro");
  // Music that is already playing when the title opens carries on instead of being started again.
  if (game_state.music && !rt::audio().sound_playing(menu)) {
    const int handle = rt::audio().play(menu, 1, true);
    rt::audio().set_gain(handle, 0.7);
  }
}
