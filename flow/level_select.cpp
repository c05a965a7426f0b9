/*
 * Builds the select rooms and runs them from a tap to the room change. level_gui creates the level
 * buttons, arrows, navigation buttons and one swipe_menu, whose x moves the strip and whose fut_x
 * is the page aimed at. A tapped level sets game_state.select, fades the screen and launches; a
 * back or navigation button sets level_gui's leaving flag, which swipe_menu turns into a fade and
 * a room change. Each path shuts the other out, through select and select_leaving(). Objects find
 * one another with rt::first, so their steps allow for a missing controller or strip.
 */
#include "flow/level_select.h"

#include <algorithm>
#include <cmath>

#include "flow/active.h"
#include "flow/panel.h"
#include "flow/veil.h"
#include "play/camera.h"
#include "play/looks.h"
#include "play/portals.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/mathx.h"
#include "state/constants.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(level_gui);
VUMBLY_KIND(level_selection);
VUMBLY_KIND(swipe_menu);
VUMBLY_KIND(level_slider);
VUMBLY_KIND(level_nav);
VUMBLY_KIND(level_back);
VUMBLY_KIND(intro_gui);

namespace {

constexpr double kPage = kScreenWidth;  // one page of the strip is one screen
constexpr rt::Colour kTextColour = rt::rgb(100, 100, 100);
// The level button's pictures.
constexpr int kLockedFrame = 0, kDoneFrame = 1, kComingFrame = 2;

// The first page's layout: four, three, two and one buttons, point downward.
constexpr double kLayout[10][2] = {{420, 96}, {560, 96}, {700, 96}, {840, 96}, {490, 192},
                                   {630, 192}, {770, 192}, {560, 288}, {700, 288}, {630, 384}};

double room_w() { return rt::room_width(); }
double room_h() { return rt::room_height(); }

// Every room from `first` on shows view 0 at (0, 0) with the given size in the given port.
void preset_all_views(int first, double w, double h, int port_w, int port_h) {
  // A launch passes equal view and port sizes, so its picture is not scaled; the way back to the
  // title passes different ones. Callers here do this before room_goto, so the room to come
  // already has its view.
  rt::View v;
  v.enabled = true;
  v.x = v.y = 0;
  v.w = w;
  v.h = h;
  v.angle = 0;
  v.port_x = v.port_y = 0;
  v.port_w = port_w;
  v.port_h = port_h;
  rt::rooms().preset_views(v, first);
}

// The room has begun to leave: the back or a navigation button has fired (its verdict may still
// wait for the strip), the strip's fade runs, or the fade-out to the title does. From then on
// no button takes a tap, so what opens is what the leaving was for.
bool select_leaving() {
  // These flags leave no gap between them: swipe_menu raises back_start in the same step in which
  // it clears leaving.
  if (const level_gui* gui = rt::first<level_gui>(); gui && gui->leaving == 1) return true;
  if (const swipe_menu* strip = rt::first<swipe_menu>(); strip && strip->back_start == 1) return true;
  if (const level_back* fade = rt::first<level_back>(); fade && fade->fading == 1) return true;
  return false;
}

}  // namespace

int level_gui::room_number() {
  const int page = current_room().select_page;
  return page != 0 ? page : 1;
}

const char* level_select_room() {
  // The count is the furthest unlocked level, so 30 still opens the first room and 31 the second;
  // 60 and 61 part the second from the third.
  if (game_state.level_count <= 30) return level_select_page(1).name;
  if (game_state.level_count <= 60) return level_select_page(2).name;
  return level_select_page(3).name;
}

ViewSize launch_view_size(double aspect, int level) {
  // Tested before the aspect, so this level gets the plain screen size whatever the window's
  // shape. For the others, class 1 changes the width alone and class 3 the height alone.
  if (level == kLastProgress) return {kScreenWidth, kScreenHeight};
  // The window's aspect classes are the camera controller's.
  switch (control::aspect_class(aspect)) {
    case 1: return {768, kScreenHeight};
    case 3: return {kScreenWidth, 1152};
    default: return {kScreenWidth, kScreenHeight};  // the second class, and a window of none
  }
}

// ---- level_gui ----

void level_gui::on_create() {
  static const int back_picture = rt::spr("gui_back");
  sprite_index = back_picture;
  game_state.displayWidth = kScreenWidth;
  game_state.displayHeight = kScreenHeight;
  resolution();
  rt::rooms().background(0).blend = rt::hsv(0, 255, 114);
  leaving = level_chosen = 0;
  make_alpha = 1;
  color = 0;
  color_h = 0;
  color_v = 206;
  alpha = 1;

  const int r = room_number();
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 10; ++k) {
      // Pages lie side by side, kPage apart, and the numbers run on through them. In room 2 the
      // fifth button (k = 4) of the middle page (p = 1) stands at x = 490 + kPage and gets level
      // 30 + 10 + 4 + 1 = 45.
      level_selection* b = rt::create<level_selection>(kLayout[k][0] + kPage * p, kLayout[k][1]);
      b->level = 30 * (r - 1) + 10 * p + k + 1;
    }
  rt::create<level_slider>(520, 620);
  rt::create<level_slider>(76, 620)->image_angle = 180;

  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1, 1);
  tw.play(tween_x);
  tw.play(tween_y);
  // The level buttons subtract this object's y from their own, so its way from -500 down to -288
  // carries them upward: the top row goes from 96 + 500 = 596 to 96 + 288 = 384.
  tw.fire(this, rt::TweenProp::y, rt::Ease::cubic_out, rt::TweenMode::once, -500, -288, 0.6);

  rt::create<::start>(0, 0);
  rt::create<swipe_menu>(0, 0);

  auto nav_button = [](double x, double y, double angle, const char* text, int code) {
    level_nav* n = rt::create<level_nav>(x, y);
    n->image_angle = angle;
    n->text = text;
    n->nav = code;
  };
  // A later room is offered once a level in it is unlocked, by the same limits as in
  // level_select_room(). The codes are read in swipe_menu::leave(): 1 and 4 lead to room 2, 2 to
  // room 1, 3 to room 3.
  const double lc = game_state.level_count;
  if (r == 1) {
    if (lc > 30) nav_button(500, 190, 0, "30-60", 1);
  } else if (r == 2) {
    nav_button(76, 190, 180, "1-30", 2);
    if (lc > 60) nav_button(500, 190, 0, "60-90", 3);
  } else {
    nav_button(76, 190, 180, "30-60", 4);
  }
}

void level_gui::on_step() {
  note_press();
  if (const swipe_menu* strip = rt::first<swipe_menu>()) {
    // Goes by the target page and not by the strip's x, so the colours change as soon as a swipe
    // is released. Exact comparison works because fut_x starts on a page and moves by whole pages.
    if (strip->fut_x == 0) {
      color = 0;
      color_h = 0;
    } else if (strip->fut_x == -kPage) {
      color = 165;
      color_h = 150;
    } else if (strip->fut_x == -2 * kPage) {
      color = 211;
      color_h = 214;
    }
    color_v = 206;
  }
  rt::rooms().background(0).blend = rt::hsv(color, 255, 114);
  alpha = flicker(alpha, 0.6, 1, kScreenFlicker);
  if (level_chosen == 1) make_alpha -= 0.1;

  animate_press(tween_x, tween_y, 1, 1.2, 1.2, 1);
  if (rt::key_pressed(rt::key::add)) rt::room_goto_next();
}

void level_gui::on_draw() { rt::draw_set_font(0); }

void level_gui::on_draw_gui() {
  static const int light = rt::spr("light_effect");
  const rt::Colour lights = rt::hsv(color_h, 255, color_v);
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(light, 0, 0, 0, 2, 2, 0, lights, alpha);
  rt::draw_sprite_ext(light, 0, kScreenWidth, 0, 2, 2, 0, lights, alpha);
  rt::draw_sprite_ext(light, 0, kScreenWidth / 2, kScreenHeight, 3, 2, 0, lights, alpha);
  rt::draw_set_blend(rt::Blend::normal);
  // The back button has a fixed place on the screen, since this object's own x and y serve as the
  // anchor of the level buttons.
  rt::draw_sprite_ext(sprite_index, 0, 50, 50, image_xscale, image_yscale, 0, rt::c_white, make_alpha);
  // Once a level is chosen its launch runs to the end: leaving now would lose the choice and
  // bring the title's music in over the game music that the choice started.
  if (tapped(50, 50, sprite_index, 1, 1) &&
      !game_state.select && !select_leaving())
    leaving = 1;
}

void level_gui::fields(rt::FieldList& f) const {
  f("back", leaving);
  f("start", level_chosen);
  f("make_alpha", make_alpha);
  f("color", color);
  f("color_h", color_h);
  f("color_v", color_v);
  f("alpha", alpha);
  tap_fields(f);
}

// ---- level_selection ----

void level_selection::on_create() {
  static const int picture = rt::spr("level_button");
  sprite_index = picture;
  image_xscale = image_yscale = 1.2;
  image_angle = 0;
  image_blend = rt::c_white;
  start_x = x;
  start_y = y;
  attach = 1;
  in_window = 0;
  chosen = 0;
  start_alpha = 0;
  alpha = 1;
  angle = 0;
  color = 0;
  hue_falling = 0;
  effect_scale = 1.4;
}

void level_selection::on_step() {
  const level_gui* gui = rt::first<level_gui>();
  const swipe_menu* strip = rt::first<swipe_menu>();
  if (gui) {
    // Until the controller has nearly landed the button hangs on it: with the controller at (344,
    // -288) the first one comes to 420 - 344 + 2 = 78 and 96 + 288 = 384. That place is then
    // frozen, and from the next step the strip's offset is added to it. The limit lies one unit
    // short of the tween's end, so the switch does not wait for the exact value.
    if (attach == 1) {
      x = start_x - gui->x + 2;
      y = start_y - gui->y;
      if (rt::at_least(gui->y, -289)) {
        attach_x = x;
        attach_y = y;
        attach = 0;
      }
    } else if (strip) {
      x = attach_x + strip->x;
      y = attach_y + strip->y;
    }
    // With the controller's x at 344 this spans -60 to 636. on_draw leaves out the pictures of
    // buttons beyond it.
    in_window = (rt::at_least(x, gui->x - 404) && rt::at_most(x, gui->x + 292)) ? 1 : 0;
  }

  const double lc = game_state.level_count;
  // With a count of 12, level 11 is done (2), 12 is current (1) and 13 is locked (0).
  enable = level < lc ? 2 : (level == lc ? 1 : 0);
  if (level > kLastProgress) image_alpha = 0.2;

  if (enable == 1) {
    image_angle -= 2;
    angle += 2;
    alpha = flicker(alpha, 0.2, 1, kScreenFlicker);
    bounce(color, hue_falling, 1, 0, 255);
  } else {
    image_angle = 0;
  }

  if (chosen == 1) {
    // The value passes 1 after 25 steps and reaches 1.8 after about 45, so the room change comes
    // some 20 steps after the fade's value has reached 1.
    start_alpha += 0.04;
    if (rt::at_least(start_alpha, 1.8)) launch();
  }
}

void preset_views_for_level(int level) {
  const ViewSize size = launch_view_size(rt::game().aspect(), level);
  preset_all_views(1, size.w, size.h, static_cast<int>(size.w), static_cast<int>(size.h));
}

void level_selection::launch() {
  preset_views_for_level(level);
  // The same offset lets level() recognise the newest level's room when it is finished.
  rt::room_goto(level + kLevelRoomOffset);
}

// Every press is recorded here, before any release of the same frame is looked at.
void level_selection::on_global_pressed() {
  mo_x = rt::pointer_x();
  mo_y = rt::pointer_y();
}

void level_selection::on_released() {
  // While one launch runs no other button is taken, so the room that opens is the level chosen;
  // nor while the room leaves for another, whose music would then play over the game music.
  if (game_state.select || select_leaving()) return;
  if (level > game_state.level_count) return;
  // The release must lie on the very point of the press. Any movement makes it a swipe, which
  // swipe_menu::on_step picks out by the opposite test, so one gesture does not both page and
  // launch.
  if (rt::pointer_x() != mo_x || rt::pointer_y() != mo_y) return;
  // The fade is drawn by this button's own on_draw, so the button must come to the front for the
  // fade to cover the others.
  depth = -1000;
  chosen = 1;
  if (level_gui::room_number() != 3)
    if (level_gui* gui = rt::first<level_gui>()) gui->level_chosen = 1;
  // level() raises the progress when make_count equals level_count. With a count of 12, choosing
  // level 5 makes them differ, so finishing it again changes nothing.
  game_state.make_count = level;
  game_state.select = true;
  if (game_state.music) {
    const int menu = sound_named("main_intro");
    const int music = sound_named("bg");
    rt::Audio& a = rt::audio();
    if (a.sound_playing(menu)) a.stop_sound(menu);
    if (!a.sound_playing(music)) a.play(music, 1, true);
    // The completion panel pauses all sound on its way to this room, so starting the music is not
    // enough: what was paused must be resumed too.
    a.resume_all();
  }
}

void level_selection::on_key_pressed(int code) {
  if (code == rt::key::enter) rt::game_restart();
}

void level_selection::on_draw() {
  static const int lock = rt::spr("lock");
  if (in_window == 1) {
    dim_screen(start_alpha);
    rt::draw_set_blend(rt::Blend::add);
    if (enable != 1) {
      // The button's picture shows its state: locked, done, or a place still to come.
      const int frame = level > kLastProgress ? kComingFrame : enable == 2 ? kDoneFrame : kLockedFrame;
      rt::draw_sprite_ext(sprite_index, frame, x, y, image_xscale, image_yscale, 0, image_blend, image_alpha);
    } else {
      draw_portal_picture(x, y, effect_scale, image_angle, angle, color, alpha);
    }
    rt::draw_set_blend(rt::Blend::normal);
  }
  // A place past kLastProgress gets no lock, as its picture already marks it as still to come.
  // Returning here also skips the number.
  if (enable == 0) {
    if (level <= kLastProgress) rt::draw_sprite_ext(lock, 0, x, y - 4, image_xscale, image_yscale, 0, kTextColour, 1);
    return;
  }
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  const bool end_button = level == kLastProgress;
  const double s = end_button ? 0.6 : 0.7;
  rt::draw_text_ext_transformed_colour(x, y, end_button ? std::string("End") : std::to_string(level), -1, -1, s, s, 0,
                                       kTextColour, kTextColour, kTextColour, kTextColour, 1);
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

void level_selection::fields(rt::FieldList& f) const {
  // Several labels differ from the member names: level goes out as "text", in_window as "let".
  f("text", level);
  f("enable", enable);
  f("start", chosen);
  f("start_alpha", start_alpha);
  f("start_x", start_x);
  f("start_y", start_y);
  f("attach", attach);
  f("attach_x", attach_x);
  f("attach_y", attach_y);
  f("let", in_window);
  f("mo_x", mo_x);
  f("mo_y", mo_y);
  f("alpha", alpha);
  f("angle", angle);
  f("color", color);
  f("can", hue_falling);
  f("effect_scale", effect_scale);
}

// ---- swipe_menu ----

void swipe_menu::on_create() {
  const int r = page_ = level_gui::room_number();
  const double lc = game_state.level_count, base = 30.0 * (r - 1);
  double page = 0;
  // Opens on the page of the current level: in room 2 a count of 45 is above 30 + 10 but not above
  // 30 + 20, so the middle page is shown. An earlier room, already passed, opens on its last page.
  if (lc > base + 20) page = -2 * kPage;
  else if (lc > base + 10) page = -kPage;
  x = fut_x = press_x = page;
  scale_x = 145 - x / 4;
  back_start = 0;
  back_alpha = 0;
  nav = 0;
  // A launch leaves this flag set. Without the reset, the level buttons of a new visit would
  // refuse every tap.
  game_state.select = false;
}

void swipe_menu::on_step() {
  if (rt::pointer_pressed()) {
    init_x = rt::pointer_x();
    init_y = rt::pointer_y();
    press_x = x;
  }
  attach = rt::pointer_held() ? 1 : 0;
  // Measured from the strip's place at the press, so nothing adds up from step to step: a drag of
  // 100 units moves the strip 70. A launch under way stops the dragging.
  if (attach == 1 && !game_state.select) x = press_x + 0.7 * (rt::pointer_x() - init_x);
  if (rt::pointer_released()) {
    const double rx = rt::pointer_x(), ry = rt::pointer_y();
    if (rx != init_x || ry != init_y) {
      const double dir = rt::point_direction(init_x, init_y, rx, ry);
      bool paged = false;
      // Within 60 degrees of right goes back a page, within 60 degrees of left goes on a page;
      // steeper swipes do not turn the page.
      if (rt::at_most(dir, 60) || rt::at_least(dir, 300)) {
        if (fut_x < 0) fut_x += kPage;
        paged = true;
      } else if (rt::at_least(dir, 120) && rt::at_most(dir, 240)) {
        if (fut_x > -587) fut_x -= kPage;
        paged = true;
      }
      // paged is also set when fut_x could not move on, so at either end the strip slides back
      // from where the drag left it.
      if (paged && !game_state.select)
        rt::tweens().fire(this, rt::TweenProp::x, rt::Ease::cubic_out, rt::TweenMode::once, x, fut_x, 1);
    }
  }

  const double knob = 145 - x / 4;
  if (attach == 1) {
    // While the pointer is held the knob keeps its last place inside these limits, even if the
    // strip is dragged further. It moves a quarter of the strip's way in the opposite direction: x
    // = -400 gives 145 + 100 = 245.
    if (knob > 106 && knob < 472) scale_x = knob;
  } else {
    scale_x = knob;
  }

  level_gui* gui = rt::first<level_gui>();
  // Clearing the flag makes the slide start once; back_start then carries the leaving on, and the
  // room changes after about 20 steps.
  if (gui && gui->leaving == 1) {
    rt::tweens().fire(this, rt::TweenProp::y, rt::Ease::cubic_out, rt::TweenMode::once, 0, 300, 0.4);
    back_start = 1;
    gui->leaving = 0;
  }
  if (back_start == 1) {
    back_alpha += 0.05;
    if (rt::at_least(back_alpha, 1)) leave();
  }
}

void swipe_menu::leave() {
  // The back button sets no code, so nav is still 0 and the default case leads to the title. That
  // case presets views from index 0, while a launch starts at 1.
  switch (nav) {
    case 1: rt::room_goto(level_select_page(2).name); break;
    case 2: rt::room_goto(level_select_page(1).name); break;
    case 3: rt::room_goto(level_select_page(3).name); break;
    case 4: rt::room_goto(level_select_page(2).name); break;
    default:
      preset_all_views(0, 720, 1280, kScreenWidth, kScreenHeight);
      rt::room_goto(room_of(RoomKind::title).name);
      break;
  }
}

void swipe_menu::on_draw_gui() {
  static const int track = rt::spr("slider");
  static const int bar = rt::spr("slider_bar");
  const level_gui* gui = rt::first<level_gui>();
  const double make_alpha = gui ? gui->make_alpha : 1;
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(track, 0, kScreenWidth / 2, 250, 1.1, 1, 0, rt::c_white, make_alpha - 0.5);
  rt::draw_sprite_ext(bar, 0, scale_x, 250, 1, 1, 0, rt::c_white, make_alpha);
  rt::draw_set_blend(rt::Blend::normal);
  if (page_ == 3 && fut_x <= -kPage) {
    rt::draw_set_font(0);
    rt::draw_set_halign(rt::HAlign::center);
    rt::draw_set_valign(rt::VAlign::middle);
    rt::draw_text_ext_transformed_colour(room_w() / 2, room_h() / 2, "Coming Soon", -1, -1, 1, 1, 0, rt::c_white,
                                         rt::c_white, rt::c_white, rt::c_white, 1);
    rt::draw_set_halign(rt::HAlign::left);
    rt::draw_set_valign(rt::VAlign::top);
  }
  draw_gui_veil(room_w() / 2, -100, 30, 40, back_alpha);
}

void swipe_menu::fields(rt::FieldList& f) const {
  f("fut_x", fut_x);
  f("press_x", press_x);
  f("init_x", init_x);
  f("init_y", init_y);
  f("can", release_waiting);
  f("start", step_waiting);
  f("scale_x", scale_x);
  f("attach", attach);
  f("back_start", back_start);
  f("back_alpha", back_alpha);
  f("nav", nav);
}

// ---- level_slider ----

void level_slider::on_create() {
  static const int picture = rt::spr("slider_arrow");
  sprite_index = picture;
  fire_scale_tweens(*this, 0, 1);
  image_alpha = 0;
  bob_due = 1;
}

void level_slider::on_end_step() {
  // The left arrow gets its angle of 180 after rt::create has returned, so the side is read here
  // and not in on_create. The flag keeps the endless tween from being started again.
  if (bob_due != 1) return;
  bob_due = 0;
  const bool left = rt::approx_eq(image_angle, 180);
  rt::tweens().fire(this, rt::TweenProp::x, rt::Ease::back_in_out, rt::TweenMode::patrol, left ? 86 : 490,
                           left ? 46 : 530, 1);
}

void level_slider::on_step() {
  const level_gui* gui = rt::first<level_gui>();
  const swipe_menu* strip = rt::first<swipe_menu>();
  if (gui && strip) {
    if (gui->level_chosen == 0) {
      const bool left = rt::approx_eq(image_angle, 180);
      // An arrow fades out when there is no further page on its side. Once level_chosen is set it
      // follows the controller's fade instead; the third room never sets that, so its arrows stay.
      const bool hide = left ? strip->fut_x == 0 : strip->fut_x == -2 * kPage;
      image_alpha = hide ? std::max(image_alpha - 0.08, 0.0) : std::min(image_alpha + 0.08, 1.0);
    } else {
      image_alpha = gui->make_alpha;
    }
  }
  if (rt::pointer_released()) fire_scale_tweens(*this, 1.2, 1);
}

void level_slider::on_draw_gui() {
  rt::draw_set_blend(rt::Blend::add);
  draw_self();
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- level_nav ----

void level_nav::on_create() {
  static const int picture = rt::spr("nav_button");
  sprite_index = picture;
  text = "1-30";
  pressed_on = 0;
}

void level_nav::on_pressed() {
  fire_scale_tweens(*this, 1, 1.1);
  pressed_on = 1;
}

void level_nav::on_released() {
  fire_scale_tweens(*this, 1.1, 1);
  pressed_on = 0;
  if (game_state.select || select_leaving()) return;  // a launch or a leaving is under way
  // The strip takes both values in its step: leaving starts the fade, and nav says where it ends.
  if (level_gui* gui = rt::first<level_gui>()) gui->leaving = 1;
  if (swipe_menu* strip = rt::first<swipe_menu>()) strip->nav = nav;
}

void level_nav::on_global_released() {
  // Undoes the press when the pointer is let go elsewhere; otherwise the button would stay
  // enlarged.
  if (pressed_on != 1) return;
  fire_scale_tweens(*this, 1.1, 1);
  pressed_on = 0;
}

void level_nav::on_draw() {
  rt::draw_set_blend(rt::Blend::add);
  draw_self();
  rt::draw_set_blend(rt::Blend::normal);
  rt::draw_set_font(1);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  // The text grows with the button, from 0.8 at rest to 0.9 when pressed, but is drawn at angle 0,
  // so it stays upright on the left button, whose picture is turned by 180.
  const double s = image_xscale - 0.2;
  const double tx = rt::approx_eq(image_angle, 180) ? x + 10 : x - 10;
  rt::draw_text_ext_transformed_colour(tx, y, text, -1, -1, s, s, 0, kTextColour, kTextColour, kTextColour, kTextColour, 1);
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

// ---- level_back and intro_gui ----

void level_back::on_create() {
  alpha = 0;
  fading = 0;
}

void level_back::on_step() {
  // Idle until fading is set from outside; the title then follows after about ten steps.
  // select_leaving() counts this fade, so no level can be chosen meanwhile.
  if (fading != 1) return;
  alpha += 0.1;
  if (rt::at_least(alpha, 1)) rt::room_goto(room_of(RoomKind::title).name);
}

void level_back::on_draw_gui() {
  // At 35 times its height it ends 4 units above the GUI layer's bottom edge: stretched further.
  draw_gui_veil(room_w() / 2, -100, 30, 35, alpha);
}

void intro_gui::on_step() {
  if (rt::key_pressed(rt::key::up)) rt::room_goto_next();
}

// ---- the rooms ----

namespace {

// The placed controller's x centres the first page's triangle on the screen.
constexpr double kGuiX = 344;

void place_select_room() {
  rt::create<level_gui>(kGuiX, -288);
  rt::create<intro_gui>(0, 0);
}

}  // namespace

void place_rm_level_select1() {
  place_select_room();
  const int menu = sound_named("main_intro");
  // The test keeps a second copy from starting over the first when the player comes back from the
  // neighbouring select room.
  if (game_state.music && !rt::audio().sound_playing(menu)) rt::audio().play(menu, 1, true);
}

void place_rm_level_select2() { place_select_room(); }

void place_rm_level_select3() {
  place_select_room();
  rt::create<level_back>(0, 0);
}
