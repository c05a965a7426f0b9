/*
 * Freezes the room behind a picture of itself and runs the pause buttons on top. The overlay
 * copies the view to a surface, deactivates the other instances and then creates its buttons. A
 * tap is noticed while drawing and sets action_due; the button's next step runs act(). Resume and
 * home end the pause through close_overlay, while the music and sound switches stay and save their
 * setting. If the surface is lost, the overlay wakes the room, takes a new picture and freezes it
 * again.
 */
#include "flow/pause.h"

#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "flow/level_select.h"
#include "flow/panel.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/save_file.h"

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
  // close() reactivates the instances before the interface is visited.
  rt::each<pause_overlay>([](pause_overlay& o) { o.close(); });
  rt::each<main_gui>([](main_gui& g) { g.pause = 1; });
}

// The slowed copy of the game music, if it has started.
void stop_slowed_music() {
  // snd is -1 until the copy starts, and again after the music is switched off.
  if (gui_music* m = rt::first<gui_music>(); m && m->snd > 0) rt::audio().stop_handle(m->snd);
}

}  // namespace

// ---- pause_overlay ----

void pause_overlay::on_create() {
  depth = -1000000;  // the still picture covers the whole room
  rt::View& v = rt::view();
  surf_pause = rt::renderer().surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
  // The order matters: the picture is taken before the buttons exist, and they are created after
  // the deactivation, which would otherwise catch them too.
  take_picture();
  rt::world().deactivate_all_except(this);
  rt::create<resume>(kScreenWidth / 2, 400);
  rt::create<home>(kScreenWidth / 2, 600);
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
  // Marks the picture as freed, so on_room_end() does not free it a second time when home leaves
  // the room.
  surf_pause = -1;
  rt::draw_set_blend(rt::Blend::normal);
  rt::world().activate_all();
  destroy();
}

void pause_overlay::on_end_step() {
  // A lost picture starts the recovery: the instances wake here so that the room can be drawn
  // again, on_draw() makes a new surface, and alarm 0 fills it and freezes the room once more.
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
    // The new surface is still empty, so nothing is drawn from it in this frame; the alarm takes
    // the picture one step later.
    if (surf_pause > 0) r.surface_free(surf_pause);
    surf_pause = r.surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    alarm[0] = 1;
  }
}

void pause_overlay::on_alarm(int which) {
  if (which != 0) return;
  take_picture();
  // Unlike in on_create(), the buttons already exist here and have to be spared by name.
  rt::world().deactivate_all_except(this, {rt::first<resume>(), rt::first<home>(), rt::first<gui_music>(),
                                          rt::first<gui_sound>()});
}

void pause_overlay::on_draw_gui() {
  // The dimming reaches past the GUI layer's edges, over the rest of a wider or taller
  // window's picture, as the other dialogs' dimming does.
  dim_screen(0.8);
}

void pause_overlay::on_room_end() {
  // Covers leaving the room without close(); the overlay owns the surface and has to free it
  // itself.
  if (surf_pause > 0) rt::renderer().surface_free(surf_pause);
  surf_pause = -1;
}

void pause_overlay::on_key_pressed(int code) {
  if (code == 'M') close();
}

// ---- the buttons ----

template <class Self>
void pause_button<Self>::on_create() {
  this->depth = -1000001;  // above the overlay, whose dimming is drawn on the GUI layer too
  fire_scale_tweens(*this, 0, 1.2);
}

template <class Self>
void pause_button<Self>::on_step() {
  if (action_due == 1) {
    // Cleared before acting, so the switches, which outlive their tap, act once per tap. A true
    // result means the button is destroyed and must not be animated.
    action_due = 0;
    if (act()) return;
  }
  animate_press(*this, 1, 1.4, 1.6, 1.2);
}

template <class Self>
void pause_button<Self>::on_draw_gui() {
  static const int picture = rt::spr(Self::PICTURE), hit = rt::spr(Self::HIT);
  rt::draw_sprite_ext(picture, static_cast<int>(this->image_index), this->x, this->y, this->image_xscale,
                      this->image_yscale, 0, rt::c_white, 1);
  // The hit box takes the button's current scale, so it grows and shrinks with the press
  // animation.
  if (gui_button(*this, this->x, this->y, hit, 0, this->image_xscale, this->image_yscale, 0) == 1) action_due = 1;
}

template <class Self>
void pause_button<Self>::fields(rt::FieldList& f) const {
  press_fields(f);
  f("make", action_due);
}

// The header only declares these members, so they are instantiated here for each button.
template class pause_button<resume>;
template class pause_button<home>;
template class pause_button<gui_music>;
template class pause_button<gui_sound>;

bool resume::act() {
  close_overlay();
  const int bg = bg_sound();
  // Has to come before m->destroy(), since the handle of the slowed copy is kept in gui_music.
  if (rt::audio().sound_playing(bg)) stop_slowed_music();
  if (gui_music* m = rt::first<gui_music>()) {
    // With music off at the opening and on now, there is no earlier playback to return to, so a
    // new loop starts.
    if (m->bg_song == 0 && game_state.music) rt::audio().play(bg, 1, true);
    m->destroy();
  }
  rt::destroy_all<gui_sound>();
  rt::destroy_all<home>();
  destroy();
  return true;
}

bool home::act() {
  close_overlay();
  if (rt::audio().sound_playing(bg_sound())) {
    stop_slowed_music();
    rt::audio().pause_all();
  }
  rt::room_goto(level_select_room());
  game_state.retry = 0;
  game_state.help = false;
  // The qualified call runs Instance's own destroy, whatever help_arrow declares under that name.
  rt::each<help_arrow>([](help_arrow& a) { a.Instance::destroy(); });
  // The range runs from the first room index to the last, so it spans all rooms.
  reset_room_views(0, rt::rooms().count() - 1);
  destroy();
  return true;
}

// ---- gui_music ----

void gui_music::on_create() {
  pause_button<gui_music>::on_create();
  image_speed = 0;
  image_index = game_state.music ? 0 : 1;
  bg_song = game_state.music ? 1 : 0;
  time = 0;
}

void gui_music::on_step() {
  // The slowed music counts its steps before a tap acts, so the step of the tap that switches
  // the music on is not one of them: it starts in the 6th step after the switch.
  if (game_state.music) {
    if (time <= 20) ++time;
    if (time == 6) {
      snd = rt::audio().play(bg_sound(), 1, true);
      if (snd > 0) {
        rt::audio().set_pitch(snd, 0.4);
        rt::audio().set_position(snd, 5);
      }
      // 25 lies beyond the counting limit of 20, so the copy is started once, even if play() gave
      // no handle. Only switching the music on again resets the count.
      time = 25;
    }
  }
  pause_button<gui_music>::on_step();
}

bool gui_music::act() {
  if (game_state.music) {
    game_state.music = false;
    rt::audio().stop_sound(bg_sound());
    // The stopped copy's handle must not be used again by stop_slowed_music().
    snd = -1;
    save_game_field(SavedField::music);
    image_index = 1;
  } else {
    game_state.music = true;
    time = 0;
    save_game_field(SavedField::music);
    image_index = 0;
  }
  return false;
}

void gui_music::fields(rt::FieldList& f) const {
  pause_button<gui_music>::fields(f);
  f("bg_song", bg_song); f("time", time); f("snd", snd);
}

// ---- gui_sound ----

void gui_sound::on_create() {
  pause_button<gui_sound>::on_create();
  image_speed = 0;
  image_index = game_state.sound ? 0 : 1;
}

bool gui_sound::act() {
  game_state.sound = !game_state.sound;
  // Read after the flip, so the picture and the saved field both follow the new value.
  image_index = game_state.sound ? 0 : 1;
  save_game_field(SavedField::sound);
  return false;
}
