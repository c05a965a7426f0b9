// The title: the start tap and where it leads, the gear and the settings buttons.
#include <gtest/gtest.h>

#include "flow_screens_world.h"
#include "runtime/web.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

// Enters the title from the splash's controller with the given save file.
void enter_title(World& w, std::initializer_list<std::pair<const char*, double>> save = {}) {
  // The save is written first because the controller loads it on entering the intro. The title is
  // then reached by a room change, so that controller is already there when the title starts, as
  // it is after the splash.
  w.save(save);
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::room_goto("rm_start");
  w.run(1);
  ASSERT_EQ(w.room(), "rm_start");
  w.run(5);
}

// Runs until the room changes (at most `limit` frames); the number of frames taken.
int frames_until_room_change(World& w, int limit) {
  // room() returns a reference to the current room's name, so the old name is copied to have
  // something fixed to compare with.
  const std::string room = w.room();
  for (int f = 1; f <= limit; ++f) {
    w.run(1);
    if (w.room() != room) return f;
  }
  // A timeout gives -1, which fails a lower bound on the frame count; callers that ignore the
  // result must check the room themselves.
  return -1;
}

TEST(FlowTitle, EnteringStartsTheMenuMusicQuieter) {
  World w;
  enter_title(w);
  EXPECT_TRUE(w.playing("main_intro"));
  // Without this flag the loop would pass with no copy of the music in the list.
  bool found = false;
  for (const auto& c : w.h->audio().copies())
    if (c.sound == rt::snd("main_intro")) {
      found = true;
      EXPECT_TRUE(c.loop);
      EXPECT_NEAR(c.gain, 0.7, 1e-9);
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(rt::exists<tap>());
  EXPECT_TRUE(rt::exists<setting>());
}

TEST(FlowTitle, FirstStartGoesToTheTutorialWithoutPresettingViews) {
  World w;
  enter_title(w);
  // Read before the tap, to show that a start into the tutorial leaves room 0's view as it was.
  const double intro_view_w = rt::rooms().at(0).view.w;
  w.tap(300, 600);
  // orbiting goes from 1 to 0 when a start is accepted; the tests here use it as the sign of a
  // start.
  EXPECT_EQ(existing<bg_rotator>().orbiting, 0);
  EXPECT_EQ(w.plays("start_sound"), 1);
  const int frames = frames_until_room_change(w, 60);
  // Counted from after the tap's own two frames. The lower bound also catches the -1 of a room
  // that never changed.
  EXPECT_GT(frames, 15);
  EXPECT_LE(frames, 24);
  EXPECT_EQ(w.room(), "room46");
  EXPECT_EQ(rt::rooms().at(0).view.w, intro_view_w);
}

TEST(FlowTitle, ProgressPicksTheSelectRoomAndPresetsEveryView) {
  // The counts sit on both sides of each boundary: 30 still opens the first select room and 31 the
  // second, 60 the second and 61 the third.
  const std::pair<double, const char*> cases[] = {
      {30, "rm_level_select1"}, {31, "rm_level_select2"}, {60, "rm_level_select2"}, {61, "rm_level_select3"}};
  for (auto [count, room] : cases) {
    World w;
    // The tutorial values mark it as finished; with an empty save the same tap leads to room46.
    enter_title(w, {{"count", count}, {"tut", 1}, {"tut_start", 1}, {"main_tut", 4}});
    w.tap(300, 600);
    frames_until_room_change(w, 60);
    EXPECT_EQ(w.room(), room) << count;
    EXPECT_EQ(rt::rooms().at(0).view.w, 576);
    EXPECT_EQ(rt::rooms().at(0).view.h, 1024);
  }
}

TEST(FlowTitle, TapMayMoveFivePixelsButNotSix) {
  World w;
  enter_title(w);
  // Room pixels: the 720 x 1280 view shows 1.25 room pixels per screen pixel.
  const double px = 576.0 / 720;
  // The refused move comes first, since an accepted one would leave orbiting at 0 and hide the
  // difference. Six room pixels are 4.8 on the screen.
  w.h->press(300, 600);
  w.run();
  w.h->release(300 + 6 * px, 600);
  w.run();
  EXPECT_EQ(existing<bg_rotator>().orbiting, 1);
  w.h->press(300, 600);
  w.run();
  // Five pixels on both axes is about 7.07 along the diagonal and still counts as a tap, so the
  // limit holds for each axis on its own.
  w.h->release(300 + 5 * px, 600 - 5 * px);
  w.run();
  EXPECT_EQ(existing<bg_rotator>().orbiting, 0);
}

TEST(FlowTitle, GearOpensAndClosesTheSettingsWithoutStarting) {
  World w;
  enter_title(w);
  // The title is laid out for a 720 x 1280 view; the gear stands at (650, 100) in the room.
  const double gx = 650 * 576.0 / 720, gy = 100 * 1024.0 / 1280;
  w.tap(gx, gy);
  EXPECT_TRUE(existing<setting>().open());
  EXPECT_EQ(rt::count<music_toggle>(), 1);
  EXPECT_EQ(rt::count<developer>(), 1);
  EXPECT_EQ(existing<bg_rotator>().orbiting, 1);
  w.run(20);
  w.tap(300, 600);  // settings open: no start
  EXPECT_EQ(existing<bg_rotator>().orbiting, 1);
  w.tap(gx, gy);
  // One frame more than the tap itself before the buttons are expected to be gone.
  w.run(1);
  EXPECT_FALSE(existing<setting>().open());
  EXPECT_EQ(rt::count<music_toggle>(), 0);
  EXPECT_EQ(existing<bg_rotator>().orbiting, 1);
  w.run(20);
  w.tap(300, 600);
  EXPECT_EQ(existing<bg_rotator>().orbiting, 0);
}

TEST(FlowTitle, SwipeEndingOnTheGearDoesNotToggle) {
  World w;
  enter_title(w);
  const double gx = 650 * 576.0 / 720, gy = 100 * 1024.0 / 1280;
  // The press is where a tap would start the game and only the release is on the gear, at (520,
  // 80) on the screen.
  w.h->press(300, 600);
  w.run();
  w.h->release(gx, gy);
  w.run();
  EXPECT_FALSE(existing<setting>().open());
}

TEST(FlowTitle, SwitchesFlipSaveAndDriveTheMenuMusic) {
  World w;
  enter_title(w);
  const double gx = 650 * 576.0 / 720, gy = 100 * 1024.0 / 1280;
  w.tap(gx, gy);
  w.run(30);
  const music_toggle* m = rt::first<music_toggle>();
  ASSERT_NE(m, nullptr);
  // Scales room to screen without subtracting a view offset, so it holds only while the title's
  // view begins at (0, 0).
  const double mx = m->x * 576.0 / 720, my = m->y * 1024.0 / 1280;
  w.tap(mx, my);
  EXPECT_EQ(game_state.music, 0);
  EXPECT_EQ(w.saved("music"), 0);
  EXPECT_FALSE(w.playing("main_intro"));
  // The setting, the save and the music change within the tap; the button's picture is checked a
  // frame later.
  w.run(1);
  EXPECT_EQ(existing<music_toggle>().image_index, 1);
  w.tap(mx, my);
  EXPECT_EQ(game_state.music, 1);
  EXPECT_EQ(w.saved("music"), 1);
  EXPECT_TRUE(w.playing("main_intro"));
  // No found flag is needed here, as the line above already requires the music to be playing. On
  // entering the title the gain is 0.7 instead.
  for (const auto& c : w.h->audio().copies()) {
    if (c.sound == rt::snd("main_intro")) {
      EXPECT_EQ(c.gain, 1);  // the sound's own gain this time
    }
  }

  const sound_toggle* s = rt::first<sound_toggle>();
  ASSERT_NE(s, nullptr);
  const double sx = s->x * 576.0 / 720, sy = s->y * 1024.0 / 1280;
  w.tap(sx, sy);
  EXPECT_EQ(w.saved("sound"), 0);
  w.tap(sx, sy);
  EXPECT_EQ(w.saved("sound"), 1);
  EXPECT_EQ(existing<bg_rotator>().orbiting, 1);  // no tap on the settings starts the game

  // Emptied first so that the one address counted below comes from this tap.
  rt::clear_opened_urls();
  const star* st = rt::first<star>();
  ASSERT_NE(st, nullptr);
  w.tap(st->x * 576.0 / 720, st->y * 1024.0 / 1280);
  EXPECT_EQ(rt::opened_urls().size(), 1u);

  // Tapped last because it leaves the title, and the other buttons with it.
  const developer* d = rt::first<developer>();
  ASSERT_NE(d, nullptr);
  w.tap(d->x * 576.0 / 720, d->y * 1024.0 / 1280);
  EXPECT_EQ(w.room(), "rm_developer");
}

TEST(FlowTitle, SecondTapDuringTheStartDoesNothing) {
  World w;
  enter_title(w);
  w.tap(300, 600);
  w.run(3);
  // Falls inside the start, which takes more than 15 frames to change the room.
  w.tap(300, 600);
  EXPECT_EQ(w.plays("start_sound"), 1);
}

}  // namespace
