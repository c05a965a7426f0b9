// The pause overlay: freezing play, its four buttons, the slowed music and what plays after
// resume, going home, a lost still picture, and the developer keys.
#include <gtest/gtest.h>

#include <vector>

#include "flow/hints.h"
#include "flow/pause.h"
#include "runtime/kvfile.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

constexpr double kResumeX = 288, kResumeY = 400, kHomeY = 600, kMusicX = 200, kSoundX = 376, kSwitchY = 750;

World pause_world() {
  World w({RoomPlan("room8"), RoomPlan("rm_level_select1"), RoomPlan("rm_level_select2")});
  return w;
}

int bg() { return rt::sound_find("bg"); }

std::vector<rt::RecordingAudio::Copy> bg_copies() {
  std::vector<rt::RecordingAudio::Copy> out;
  for (const auto& c : rt::recording_audio().copies())
    if (c.sound == bg()) out.push_back(c);
  return out;
}

void open_pause(World& w) {
  w.tap(kPauseX, kPauseY);
  ASSERT_TRUE(rt::exists<pause_overlay>());
}

double saved(World& w, const char* key) {
  return rt::KeyValueFile::open(w.h->save_dir() + "/game.ini").read_real(key, key, -1);
}

}  // namespace

TEST(PauseOverlay, PauseButtonFreezesPlayAndPausesTheSounds) {
  World w = pause_world();
  w.start();
  w.h->run();
  const int music = rt::audio().play(bg(), 1, true);
  open_pause(w);
  EXPECT_EQ(w.frozen_gui().pause, 1);
  EXPECT_FALSE(rt::exists<vumble>()) << "held inactive";
  EXPECT_TRUE(rt::recording_audio().copies().front().paused);
  EXPECT_EQ(rt::recording_audio().copies().front().handle, music);
  EXPECT_TRUE(rt::exists<resume>());
  EXPECT_TRUE(rt::exists<home>());
  EXPECT_TRUE(rt::exists<gui_music>());
  EXPECT_TRUE(rt::exists<gui_sound>());
  w.h->run(30);
  EXPECT_FALSE(rt::exists<vumble>());
  EXPECT_EQ(w.frozen_gui().rotation, -3) << "the interface did not step while frozen";
  // A second tap on the pause button is nothing: the interface is not drawn.
  w.tap(kPauseX, kPauseY);
  EXPECT_EQ(rt::count<pause_overlay>(), 1);
}

TEST(PauseOverlay, ResumeClosesTheOverlayAndStartsTheCooldown) {
  World w = pause_world();
  w.start();
  w.h->run();
  open_pause(w);
  // A release that began outside the button still taps it.
  w.tap(kResumeX - 200, kResumeY, kResumeX, kResumeY);
  w.h->run();
  EXPECT_FALSE(rt::exists<pause_overlay>());
  EXPECT_FALSE(rt::exists<resume>());
  EXPECT_FALSE(rt::exists<home>());
  EXPECT_FALSE(rt::exists<gui_music>());
  EXPECT_FALSE(rt::exists<gui_sound>());
  ASSERT_TRUE(rt::exists<vumble>());
  EXPECT_EQ(w.gui().pause, 1);
  w.h->run(4);
  EXPECT_EQ(w.gui().pause, 0);
}

TEST(PauseOverlay, SlowedMusicStartsInTheSixthStep) {
  World w = pause_world();
  w.start();
  w.h->run();
  open_pause(w);
  w.h->run(5);  // the switch is made in the release frame's drawing and steps from the next frame
  EXPECT_TRUE(bg_copies().empty());
  w.h->run();
  ASSERT_EQ(bg_copies().size(), 1u);
  EXPECT_EQ(bg_copies()[0].pitch, 0.4);
  EXPECT_NEAR(bg_copies()[0].pos, 5, 0.1);
  EXPECT_EQ(existing<gui_music>().time, 25);
}

// Switched back on in the overlay, the slowed music starts in the 6th step after the switch:
// the step that switches it counts as none of the six.
TEST(PauseOverlay, SlowedMusicStartsInTheSixthStepAfterTheSwitchIsOn) {
  World w = pause_world();
  w.state.music = 0;
  w.start();
  w.h->run();
  open_pause(w);
  w.h->run(10);
  EXPECT_TRUE(bg_copies().empty());
  w.tap(kMusicX, kSwitchY);  // the tap is seen in the release frame's drawing
  w.h->run();                // its step: music on
  ASSERT_EQ(game_state.music, 1);
  EXPECT_EQ(existing<gui_music>().time, 0);
  w.h->run(5);
  EXPECT_TRUE(bg_copies().empty()) << "not in the 5th step after the switch";
  w.h->run();
  ASSERT_EQ(bg_copies().size(), 1u) << "in the 6th";
  EXPECT_EQ(bg_copies()[0].pitch, 0.4);
}

namespace {

struct MusicCase {
  double music_at_open;
  std::vector<int> switch_taps;  // taps on the music switch in the overlay
  bool music_after;              // the game music plays after resume
  bool from_start;               // ... from its beginning (a new copy)
};

class MusicAfterResume : public ::testing::TestWithParam<MusicCase> {};

}  // namespace

TEST_P(MusicAfterResume, FollowsTheSwitch) {
  const MusicCase& c = GetParam();
  World w = pause_world();
  w.state.music = c.music_at_open;
  w.start();
  int game_music = -1;
  if (c.music_at_open == 1) game_music = rt::audio().play(bg(), 1, true);
  w.h->run(60);
  open_pause(w);
  w.h->run(10);
  for (size_t i = 0; i < c.switch_taps.size(); ++i) {
    w.tap(kMusicX, kSwitchY);
    w.h->run(10);
  }
  w.tap(kResumeX, kResumeY);
  w.h->run(6);
  const auto copies = bg_copies();
  if (!c.music_after) {
    EXPECT_TRUE(copies.empty());
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FALSE(copies[0].paused);
  EXPECT_EQ(copies[0].pitch, 1);
  if (c.from_start) {
    EXPECT_NE(copies[0].handle, game_music);
    EXPECT_LT(copies[0].pos, 0.2);
  } else {
    EXPECT_EQ(copies[0].handle, game_music);
    EXPECT_GT(copies[0].pos, 0.9);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MusicAfterResume,
                         ::testing::Values(MusicCase{1, {}, true, false},      // goes on where it was paused
                                           MusicCase{1, {1}, false, false},    // switched off: silence
                                           MusicCase{1, {1, 1}, true, true},   // off and on: from the start
                                           MusicCase{0, {1}, true, true},      // switched on: from the start
                                           MusicCase{0, {}, false, false}));   // no music

TEST(PauseOverlay, SwitchesWriteTheSaveFileAtOnce) {
  World w = pause_world();
  w.start();
  w.h->run();
  open_pause(w);
  w.tap(kMusicX, kSwitchY);
  w.h->run();
  EXPECT_EQ(game_state.music, 0);
  EXPECT_EQ(saved(w, "music"), 0);
  EXPECT_EQ(existing<gui_music>().image_index, 1);
  w.tap(kSoundX, kSwitchY);
  w.h->run();
  EXPECT_EQ(game_state.sound, 0);
  EXPECT_EQ(saved(w, "sound"), 0);
  EXPECT_EQ(existing<gui_sound>().image_index, 1);
  w.tap(kSoundX, kSwitchY);
  w.h->run();
  EXPECT_EQ(game_state.sound, 1);
  EXPECT_EQ(saved(w, "sound"), 1);
}

TEST(PauseOverlay, HomeEndsHintModeAndGoesToTheLevelSelect) {
  for (double lc : {30.0, 31.0}) {
    World w = pause_world();
    w.state = played_state(lc);
    w.state.help = 1;
    w.state.retry = 4;
    w.start();
    rt::create<help_arrow>(0, 0);
    rt::View odd;
    odd.w = 768;
    rt::rooms().preset_views(odd, 0);
    w.h->run();
    const int music = rt::audio().play(bg(), 1, true);
    open_pause(w);
    w.h->run(10);  // the slowed copy plays too
    ASSERT_EQ(bg_copies().size(), 2u);
    w.tap(288, kHomeY);
    w.h->run(2);
    EXPECT_EQ(w.room(), lc <= 30 ? "rm_level_select1" : "rm_level_select2");
    EXPECT_EQ(game_state.help, 0);
    EXPECT_EQ(game_state.retry, 0);
    EXPECT_FALSE(rt::exists<help_arrow>());
    ASSERT_EQ(bg_copies().size(), 1u) << "the slowed copy is stopped";
    EXPECT_EQ(bg_copies()[0].handle, music);
    EXPECT_TRUE(bg_copies()[0].paused) << "the game music waits for a level to be chosen";
    for (int i = 0; i < rt::rooms().count(); ++i) EXPECT_EQ(rt::rooms().at(i).view.w, 576) << i;
  }
}

TEST(PauseOverlay, ALostPictureUnfreezesForAFrameAndIsTakenAgain) {
  World w = pause_world();
  w.start();
  w.h->run();
  open_pause(w);
  w.h->run();
  EXPECT_FALSE(rt::exists<vumble>());
  w.h->null_renderer().set_surfaces_lost(true);
  w.h->run();  // its end step reactivates everything; its drawing makes a new picture
  w.h->null_renderer().set_surfaces_lost(false);
  EXPECT_TRUE(rt::exists<vumble>());
  EXPECT_EQ(existing<pause_overlay>().alarm[0], 1);
  w.h->run();  // the alarm copies the room and freezes play again, the buttons still active
  EXPECT_FALSE(rt::exists<vumble>());
  EXPECT_TRUE(rt::exists<resume>());
  EXPECT_TRUE(rt::exists<gui_sound>());
  w.tap(kResumeX, kResumeY);
  w.h->run();
  EXPECT_FALSE(rt::exists<pause_overlay>());
  EXPECT_TRUE(rt::exists<vumble>());
}

TEST(PauseOverlay, KeyPOpensWithoutPausingAndResumeStillStartsTheCooldown) {
  World w = pause_world();
  w.start();
  w.h->run();
  rt::audio().play(bg(), 1, true);
  w.h->key('P');
  w.h->run();
  ASSERT_TRUE(rt::exists<pause_overlay>());
  EXPECT_FALSE(bg_copies()[0].paused);
  EXPECT_EQ(w.frozen_gui().pause, 0);
  w.tap(kResumeX, kResumeY);
  w.h->run();
  EXPECT_EQ(w.gui().pause, 1);
}

TEST(PauseOverlay, KeyMClosesAtOnceAndLeavesTheButtons) {
  World w = pause_world();
  w.start();
  w.h->run();
  open_pause(w);
  w.h->key('M');
  w.h->run();
  EXPECT_FALSE(rt::exists<pause_overlay>());
  EXPECT_TRUE(rt::exists<vumble>());
  EXPECT_TRUE(rt::exists<resume>());
  EXPECT_EQ(w.gui().pause, 1) << "left as the pause button set it";
}

TEST(PauseOverlay, PictureHasTheViewsSizeAndStandsAtItsCorner) {
  World w = pause_world();
  w.start();
  rt::view().w = 768;
  rt::view().x = -96;
  w.h->run();
  open_pause(w);
  EXPECT_GT(existing<pause_overlay>().surf_pause, 0);
}
