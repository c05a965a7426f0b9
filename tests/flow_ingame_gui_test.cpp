// The in-level interface: which buttons show and act, the restart counters, the tap distance,
// the resume cooldown, the hint-mode restart, the store page and the light-timer notice.
#include <gtest/gtest.h>

#include "flow/hint_offer.h"
#include "flow/hints.h"
#include "flow/light_timer.h"
#include "flow/pause.h"
#include "runtime/web.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

struct HintButtonCase {
  const char* room;
  double tut;       // game_state.tut
  bool opens;       // a tap on the hint button opens the dialog
};

class HintButton : public ::testing::TestWithParam<HintButtonCase> {};

}  // namespace

TEST_P(HintButton, ShowsOnlyInLevelsWithHintsOnceTheTutorialIsDone) {
  const HintButtonCase& c = GetParam();
  World w({{c.room}});
  w.state.tut = c.tut;
  w.start();
  w.h->run();
  w.tap(kHintX, kHintY);
  EXPECT_EQ(rt::exists<help_gui>(), c.opens);
  EXPECT_EQ(w.gui().buttons_active, c.opens ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, HintButton,
                         ::testing::Values(HintButtonCase{"room8", 1, true}, HintButtonCase{"room45", 1, false},
                                           HintButtonCase{"room22", 1, false}, HintButtonCase{"room46", 1, false},
                                           HintButtonCase{"room52", 1, false}, HintButtonCase{"room8", 0, false}));

TEST(IngameGui, TutorialFlagAndFirstValues) {
  World w({{"room47"}, {"room9"}});
  w.start("room47");
  EXPECT_EQ(w.gui().tutorial_room, 1);
  EXPECT_EQ(w.gui().buttons_active, 1);
  EXPECT_EQ(w.gui().pause, 0);
  EXPECT_EQ(w.gui().timer, 20);
  w.h->run();
  EXPECT_GE(w.gui().alpha, 0.6);  // clamped into its range from the first step
  EXPECT_LE(w.gui().alpha, 1.0);
  EXPECT_EQ(w.gui().rotation, -1);
  w.h->enter("room9");
  EXPECT_EQ(w.gui().tutorial_room, 0);
}

TEST(IngameGui, NoPauseButtonInTutorialRoomsAndNoButtonsBeforeTheTutorialIsDone) {
  World a({{"room49"}});
  a.start();
  a.h->run();
  a.tap(kPauseX, kPauseY);
  EXPECT_FALSE(rt::exists<pause_overlay>());
  // The restart button does show in a tutorial room once the tutorial is done.
  a.tap(kRestartX, kRestartY);
  EXPECT_EQ(game_state.retry, 1);

  World b({{"room8"}});
  b.state.tut = 0;
  b.start();
  b.h->run();
  b.tap(kRestartX, kRestartY);
  b.tap(kPauseX, kPauseY);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_FALSE(rt::exists<pause_overlay>());
}

namespace {

struct PacingCase {
  double level_count, play_time, reload_time;
  int restarts;
  double play_after, reload_after;
};

class RestartPacing : public ::testing::TestWithParam<PacingCase> {};

}  // namespace

TEST_P(RestartPacing, RestartsCountTowardTheInterstitialFromLevelSeven) {
  const PacingCase& c = GetParam();
  World w;
  w.state = played_state(c.level_count);
  w.state.play_time = c.play_time;
  w.state.reload_time = c.reload_time;
  w.start();
  for (int i = 0; i < c.restarts; ++i) {
    w.h->run();
    w.tap(kRestartX, kRestartY);
    w.enter_pending();
    EXPECT_EQ(w.gui().buttons_active, 1) << "a fresh interface after the restart";
  }
  EXPECT_EQ(game_state.retry, c.restarts);
  EXPECT_EQ(game_state.play_time, c.play_after);
  EXPECT_EQ(game_state.reload_time, c.reload_after);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, RestartPacing,
    ::testing::Values(PacingCase{5, 1, 0, 7, 1, 0},      // below level 7 only retry counts
                      PacingCase{8, 3, 0, 6, 3, 6},      // the sixth restart: play_time stays at 3
                      PacingCase{8, 3, 0, 12, 4, 12},    // the twelfth sets it to 4
                      PacingCase{8, 1, 0, 6, 2, 6},      // the sixth adds one below 3
                      PacingCase{8, 0, 11, 2, 4, 13}));  // 12 and more: 4 every time

TEST(IngameGui, RestartNeedsATapWithinTwentyPixelsOfThePress) {
  struct Case {
    double px, py, rx, ry;
    bool restarts;
  } cases[] = {
      {270, 30, 288, 51, false},  // 21 px down
      {300, 30, 279, 30, false},  // 21 px left
      {270, 30, 290, 50, true},   // exactly 20 px on both axes
      {288, 40, 288, 40, true},
  };
  for (const Case& c : cases) {
    World w;
    w.start();
    w.h->run();
    w.tap(c.px, c.py, c.rx, c.ry);
    EXPECT_EQ(game_state.retry, c.restarts ? 1 : 0) << c.px << "," << c.py << " -> " << c.rx << "," << c.ry;
  }
}

TEST(IngameGui, HintDialogBlocksRestartAndStoreAndTheNoticeBlocksPauseAndHint) {
  World w({{"room80", 1}});
  w.start();
  ASSERT_TRUE(rt::exists<timer_notification>());
  w.h->run();
  w.tap(kPauseX, kPauseY);
  EXPECT_FALSE(rt::exists<pause_overlay>());
  w.tap(kHintX, kHintY);
  EXPECT_FALSE(rt::exists<help_gui>());
  rt::clear_opened_urls();
  w.tap(kStoreX, kStoreY);
  EXPECT_EQ(rt::opened_urls().size(), 1u);
  w.tap(kRestartX, kRestartY);
  EXPECT_EQ(game_state.retry, 1);

  World d;
  d.start();
  d.h->run();
  rt::create<help_gui>(0, 0);
  d.gui().buttons_active = 1;  // as after opening from a hint offer
  rt::clear_opened_urls();
  d.tap(kRestartX, kRestartY);
  d.tap(kStoreX, kStoreY);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_TRUE(rt::opened_urls().empty());
  d.tap(kPauseX, kPauseY);
  EXPECT_FALSE(rt::exists<pause_overlay>());
}

TEST(IngameGui, ButtonsActiveGatesTheButtonsAndOnlyTheDialogsCloseButtonSetsItBack) {
  World w;
  w.start();
  w.h->run();
  w.tap(kHintX, kHintY);
  ASSERT_TRUE(rt::exists<help_gui>());
  EXPECT_EQ(w.gui().buttons_active, 0);
  // Closed dialog: buttons_active comes back through its close button.
  existing<watch_ad_close>().was_tapped = existing<watch_ad_close>().action_due = 1;
  w.h->run();
  EXPECT_EQ(w.gui().buttons_active, 1);
  w.h->run(30);
  EXPECT_FALSE(rt::exists<help_gui>());
  // With buttons_active 0 neither restart nor store acts.
  w.gui().buttons_active = 0;
  rt::clear_opened_urls();
  w.tap(kRestartX, kRestartY);
  w.tap(kStoreX, kStoreY);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_TRUE(rt::opened_urls().empty());
}

TEST(IngameGui, GoalEnteredHidesHintRestartAndStoreButNotPause) {
  World w;
  w.start();
  w.h->run();
  existing<reach>().entered = 1;
  rt::clear_opened_urls();
  w.tap(kRestartX, kRestartY);
  w.tap(kStoreX, kStoreY);
  w.tap(kHintX, kHintY);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_TRUE(rt::opened_urls().empty());
  EXPECT_FALSE(rt::exists<help_gui>());
  w.tap(kPauseX, kPauseY);
  EXPECT_TRUE(rt::exists<pause_overlay>());
}

TEST(IngameGui, StoreButtonOpensTheStorePage) {
  World w;
  w.start();
  w.h->run();
  rt::clear_opened_urls();
  w.tap(kStoreX, kStoreY);
  ASSERT_EQ(rt::opened_urls().size(), 1u);
  EXPECT_EQ(w.gui().buttons_active, 1);
}

TEST(IngameGui, HintButtonRemovesTheOfferBubbleAndItsButtons) {
  World w;
  w.start();
  w.h->run();
  game_state.retry = 5;
  make_hint_offers();
  w.h->run(3);
  ASSERT_TRUE(rt::exists<vumble_text>());
  ASSERT_TRUE(rt::exists<vumble_ad>());
  ASSERT_TRUE(rt::exists<vumble_close>());
  w.tap(kHintX, kHintY);
  EXPECT_TRUE(rt::exists<help_gui>());
  EXPECT_FALSE(rt::exists<vumble_text>());
  EXPECT_FALSE(rt::exists<vumble_ad>());
  EXPECT_FALSE(rt::exists<vumble_close>());
}

TEST(IngameGui, ButtonsStayHiddenForFourFramesAfterThePauseOverlayCloses) {
  World w;
  w.start();
  w.h->run();
  w.tap(kPauseX, kPauseY);
  ASSERT_TRUE(rt::exists<pause_overlay>());
  EXPECT_EQ(rt::recording_audio().requests().empty(), false);
  existing<resume>().action_due = 1;
  w.h->run();  // resume acts: the overlay closes with pause at 1
  ASSERT_FALSE(rt::exists<pause_overlay>());
  EXPECT_EQ(w.gui().pause, 1);
  // The press lands in cooldown step 1, the release in step 2: no restart.
  w.tap(kRestartX, kRestartY);
  EXPECT_EQ(game_state.retry, 0);
  w.h->run();
  EXPECT_EQ(w.gui().pause, 1);
  EXPECT_EQ(w.gui().pause_time, 3);
  w.h->run();
  EXPECT_EQ(w.gui().pause, 0);
  EXPECT_EQ(w.gui().pause_time, 0);
  w.tap(kRestartX, kRestartY);
  EXPECT_EQ(game_state.retry, 1);
}

TEST(IngameGui, CooldownBringsTheGameMusicBackWhenMusicIsOn) {
  for (double music : {1.0, 0.0}) {
    World w;
    w.state.music = music;
    w.start();
    w.h->run();
    w.gui().pause = 1;
    w.h->run();
    EXPECT_EQ(rt::recording_audio().sound_playing(rt::sound_find("bg")), music == 1) << music;
  }
}

TEST(IngameGui, HintModeRestartShowsAfterADeviationAndCountsNothing) {
  World w;
  w.state.help = 1;
  w.state.level_count = 9;
  w.start();
  auto* arrow = rt::create<help_arrow>(0, 0);
  w.h->run();
  // Following the path: no restart button at all.
  w.tap(kRestartX, kRestartY);
  EXPECT_EQ(rt::first<help_arrow>(), arrow);
  arrow->mistake = 0;
  w.tap(kRestartX, kRestartY);
  w.enter_pending();
  EXPECT_FALSE(rt::exists<help_arrow>()) << "the room was rebuilt";
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_EQ(game_state.reload_time, 0);
  EXPECT_EQ(game_state.help, 1);
}

TEST(IngameGui, DeveloperKeys) {
  World w;
  w.start();
  w.h->run();
  w.h->key(rt::key::del);
  w.h->run();
  w.enter_pending();
  EXPECT_EQ(game_state.help, 1);
  EXPECT_EQ(game_state.retry, 0);
  w.h->key('P');
  w.h->run();
  EXPECT_TRUE(rt::exists<pause_overlay>());
  EXPECT_FALSE(rt::exists<main_gui>()) << "held inactive";
  EXPECT_EQ(w.frozen_gui().pause, 0);  // the key sets no pause and pauses no sound
}

TEST(IngameGui, TimerNoticeShowsOncePerStayInTheFirstTimedRoom) {
  World w({{"room80", 1}, {"room83", 1}});
  w.start("room80");
  EXPECT_TRUE(rt::exists<timer_notification>());
  EXPECT_EQ(game_state.timer_not, 1);
  rt::room_restart();
  w.h->run();
  EXPECT_FALSE(rt::exists<timer_notification>());
  EXPECT_EQ(game_state.timer_not, 1);
  rt::room_goto("room83");
  w.h->run();
  EXPECT_FALSE(rt::exists<timer_notification>());
  EXPECT_EQ(game_state.timer_not, 0);
  rt::room_goto("room80");
  w.h->run();
  EXPECT_TRUE(rt::exists<timer_notification>());
}

TEST(IngameGui, TheTwelfthRestartMakesTheRebuiltRoomAskForAnInterstitial) {
  World w;
  w.state = played_state(8);
  w.state.play_time = 3;
  w.state.reload_time = 11;
  w.start();
  active& a = w.add_controller();
  w.h->run();
  w.tap(kRestartX, kRestartY);
  EXPECT_EQ(game_state.reload_time, 12);
  EXPECT_EQ(game_state.play_time, 4);
  w.h->run();  // the room is rebuilt: its interface asks
  EXPECT_EQ(a.interstitial_due, 1);
  w.h->run();  // the controller shows the video and clears both counters
  EXPECT_EQ(a.interstitial_due, 0);
  EXPECT_EQ(game_state.play_time, 0);
  EXPECT_EQ(game_state.reload_time, 0);
}

TEST(IngameGui, NoInterstitialBelowLevelSevenOrBelowFourNextTaps) {
  struct Case {
    double level_count, play_time;
    bool shown;
  } cases[] = {{6, 4, false}, {7, 3, false}, {7, 4, true}, {30, 9, true}};
  for (const Case& c : cases) {
    World w;
    w.state = played_state(c.level_count);
    w.state.play_time = c.play_time;
    w.state.reload_time = 2;
    w.start();
    w.add_controller();
    w.h->run();
    rt::room_restart();
    w.h->run(2);
    // Showing the interstitial clears both pacing counters.
    EXPECT_EQ(game_state.play_time, c.shown ? 0 : c.play_time) << c.level_count << " " << c.play_time;
    EXPECT_EQ(game_state.reload_time, c.shown ? 0 : 2) << c.level_count << " " << c.play_time;
  }
}

// A tap on the hint button while the closed dialog still fades out opens nothing, so it must
// leave the buttons working once the dialog has gone.
TEST(IngameGui, HintTapDuringTheDialogsClosingFadeLeavesTheButtonsWorking) {
  World w;
  w.start();
  w.h->run();
  w.tap(kHintX, kHintY);
  w.h->run(40);
  w.tap(490, 380);  // the dialog's close button
  w.h->run(3);
  ASSERT_TRUE(rt::exists<help_gui>());
  ASSERT_EQ(existing<help_gui>().closing, 1);
  w.tap(kHintX, kHintY);
  w.h->run(20);
  ASSERT_FALSE(rt::exists<help_gui>());
  EXPECT_EQ(w.gui().buttons_active, 1);
  w.tap(kRestartX, kRestartY);
  w.enter_pending();
  EXPECT_EQ(game_state.retry, 1) << "the restart button works";
}

// The first run of the tutorial: the restart button is the way out of a boxed-in square.
TEST(IngameGui, TutorialRestartShowsOnceTheSquareIsPlayableAndCountsNothing) {
  for (const char* room : {"room46", "room47", "room49"}) {
    World w({{room}, {"room8"}});
    w.state = GameState{};  // the tutorial is not done
    w.state.level_count = 8;
    w.state.play_time = 3;
    w.state.reload_time = 5;
    w.state.retry = 4;
    w.start(room);
    w.h->run();
    auto* squares = rt::first<vumble>();
    ASSERT_NE(squares, nullptr);
    for (int i = 0; i < 6; ++i) {
      w.sq().x += 54;  // marks the attempt: a restart builds the square afresh
      const double moved = w.sq().x;
      w.tap(kRestartX, kRestartY);
      w.enter_pending();
      ASSERT_NE(w.sq().x, moved) << room << ": restart " << i + 1 << " rebuilt the room";
    }
    EXPECT_EQ(game_state.retry, 4) << room << ": no hint offer is counted toward";
    EXPECT_EQ(game_state.reload_time, 5) << room;
    EXPECT_EQ(game_state.play_time, 3) << room << ": no interstitial is counted toward";
    w.tap(kPauseX, kPauseY);
    w.tap(kStoreX, kStoreY);
    w.tap(kHintX, kHintY);
    EXPECT_FALSE(rt::exists<pause_overlay>()) << room;
    EXPECT_FALSE(rt::exists<help_gui>()) << room;
  }
}

TEST(IngameGui, TutorialRestartIsHiddenUntilTheSquareIsPlayable) {
  World w({{"room46"}});
  w.state = GameState{};
  w.rooms[0].square = false;  // the tutorial square has not turned into the square yet
  w.start();
  w.h->run();
  w.tap(kRestartX, kRestartY);
  w.h->run(2);
  EXPECT_EQ(w.gui().rotation, -5) << "no restart: the interface lived on";
}
