// The hint dialog: opening and closing, the watch button's rewarded-video requests, the granted
// hint and its use, the close button, the tap distance; and the older dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/hints.h"
#include "flow/pause.h"
#include "runtime/ads.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

// Records the type of every asynchronous result that reaches the room.
class async_recorder : public rt::Kind<async_recorder> {
 public:
  static constexpr const char* NAME = "async_recorder";
  std::vector<std::string> types;
  void on_async(const rt::AsyncResult& r) override {
    if (r.map.contains("type") && r.map["type"].is_string()) types.push_back(r.map["type"].get<std::string>());
  }
  int count(const std::string& suffix) const {
    int n = 0;
    for (const auto& t : types)
      if (t == std::string(rt::AdClient::prefix) + suffix) ++n;
    return n;
  }
};

constexpr double kWatchX = 288, kWatchY = 560, kCloseX = 490, kCloseY = 380;

help_gui& open_dialog(World& w) {
  auto* d = rt::create<help_gui>(0, 0);
  w.h->run(40);  // fully shown
  return *d;
}

// A level with the persistent controller, whose videos are shown for `frames` frames and grant
// their reward; its preloads have arrived.
void start_with_controller(World& w, int frames = 5) {
  w.start();
  w.add_controller();
  rt::ads().set_placeholder_frames(frames);
  rt::ads().set_reward_granted(true);
  w.h->run(3);
}

}  // namespace

TEST(HintDialog, OpensInStagesAndMakesItsTwoButtons) {
  World w;
  w.start();
  auto* d = rt::create<help_gui>(0, 0);
  ASSERT_TRUE(rt::exists<watch_ad>());
  ASSERT_TRUE(rt::exists<watch_ad_close>());
  EXPECT_EQ(existing<watch_ad>().x, 288);
  EXPECT_EQ(existing<watch_ad>().y, 512);
  w.h->run(8);
  EXPECT_EQ(d->box_grown, 0);
  EXPECT_EQ(d->rec_alpha, 0);
  w.h->run();  // the dimming reaches 0.7: the box starts to grow
  EXPECT_EQ(d->box_grown, 1);
  EXPECT_NEAR(d->rec_alpha, 0.06, 1e-9);
  w.h->run(15);  // frame 24
  EXPECT_LT(d->rec_alpha, 1);
  w.h->run();  // frame 25: the box is fully shown
  EXPECT_EQ(d->rec_alpha, 1);
  w.h->run(11);  // frame 36
  EXPECT_LT(d->bulb_alpha, 1);
  w.h->run();  // frame 37: the contents are fully shown
  EXPECT_EQ(d->bulb_alpha, 1);
  w.h->run(40);
  EXPECT_NEAR(d->image_yscale, 200, 1e-6) << "the box grew for one second";
}

TEST(HintDialog, EveryWatchTapAsksForARewardedVideoAndClearsPlayTime) {
  World w;
  w.start();
  auto* rec = rt::create<async_recorder>(0, 0);
  rt::ads().start("test", 0);
  rt::ads().set_placeholder_frames(1);
  rt::ads().set_reward_granted(false);
  rt::ads().load_rewarded();
  open_dialog(w);
  for (int i = 1; i <= 2; ++i) {
    game_state.play_time = 3;
    w.tap(kWatchX, kWatchY);
    w.h->run();
    EXPECT_EQ(game_state.play_time, 0) << i;
    w.h->run(5);
    EXPECT_EQ(rec->count("_reward_shown"), i);
  }
  EXPECT_EQ(existing<help_gui>().available, 0) << "a reward of 0 grants nothing";
}

TEST(HintDialog, AGrantedHintIsUsedByRestartingInHintMode) {
  World w;
  w.state.retry = 3;
  w.state.reload_time = 2;
  w.start();
  help_gui& d = open_dialog(w);
  w.h->key(rt::key::subtract);  // the developer grant
  w.h->run();
  EXPECT_EQ(d.available, 1);
  w.tap(kWatchX, kWatchY);
  w.h->run(2);
  EXPECT_FALSE(rt::exists<help_gui>()) << "the room was rebuilt";
  EXPECT_EQ(game_state.help, 1);
  EXPECT_EQ(game_state.retry, 3);
  EXPECT_EQ(game_state.reload_time, 2);
}

TEST(HintDialog, CloseFadesOutSetsWorkAndTakesItsButtonsAlong) {
  World w;
  w.start();
  w.h->run();
  w.gui().buttons_active = 0;  // as the hint button leaves it
  help_gui& d = open_dialog(w);
  w.tap(kCloseX, kCloseY);
  w.h->run();
  EXPECT_EQ(d.closing, 1);
  EXPECT_EQ(w.gui().buttons_active, 1);
  w.h->run(19);
  ASSERT_TRUE(rt::exists<help_gui>());
  w.h->run();
  EXPECT_FALSE(rt::exists<help_gui>()) << "20 frames of fade-out";
  w.h->run();
  EXPECT_FALSE(rt::exists<watch_ad>());
  EXPECT_FALSE(rt::exists<watch_ad_close>());
  // The next dialog starts not granted.
  auto* again = rt::create<help_gui>(0, 0);
  EXPECT_EQ(again->available, 0);
}

TEST(HintDialog, UseWhileFadingOutStillRestartsInHintMode) {
  World w;
  w.start();
  help_gui& d = open_dialog(w);
  d.available = 1;
  d.closing = 1;
  w.h->run(3);
  ASSERT_TRUE(rt::exists<help_gui>());
  w.tap(kWatchX, kWatchY);
  w.h->run(2);
  EXPECT_EQ(game_state.help, 1);
  EXPECT_FALSE(rt::exists<help_gui>());
}

// A video asked for while the dialog fades out would bring its reward to no dialog: the watch
// button asks for none then (the use button still works, above).
TEST(HintDialog, WatchWhileFadingOutAsksForNoVideo) {
  World w;
  start_with_controller(w);
  help_gui& d = open_dialog(w);
  d.closing = 1;
  w.h->run(3);
  ASSERT_TRUE(rt::exists<help_gui>());
  game_state.play_time = 3;
  w.tap(kWatchX, kWatchY);
  w.h->run();
  EXPECT_FALSE(rt::ads().showing());
  EXPECT_EQ(game_state.play_time, 3);
}

TEST(HintDialog, ATapNeedsTheReleaseWithinEightyPixelsOfThePress) {
  for (double d : {80.0, 81.0}) {
    World w;
    w.start();
    open_dialog(w);
    game_state.play_time = 3;
    w.tap(kWatchX, kWatchY + d, kWatchX, kWatchY);
    w.h->run();
    EXPECT_EQ(game_state.play_time, d <= 80 ? 0 : 3) << d;
  }
}

TEST(HintDialog, ButtonsActFromTheirFirstFrame) {
  World w;
  w.start();
  w.h->run();
  rt::create<help_gui>(0, 0);
  w.tap(kCloseX, kCloseY);  // the contents are still invisible
  w.h->run();
  EXPECT_EQ(existing<help_gui>().closing, 1);
}

TEST(HintDialog, FromTheHintButtonThroughAGrantedRewardToAHintArrow) {
  World w;
  start_with_controller(w);
  w.tap(kHintX, kHintY);
  ASSERT_TRUE(rt::exists<help_gui>());
  w.h->run(40);
  w.tap(kWatchX, kWatchY);
  w.h->run(10);  // the video plays and its reward arrives at the controller
  help_gui* d = rt::first<help_gui>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->available, 1);
  w.tap(kWatchX, kWatchY);
  w.h->run(2);
  EXPECT_EQ(game_state.help, 1);
  EXPECT_FALSE(rt::exists<help_gui>());
  ASSERT_TRUE(rt::exists<help_arrow>()) << "the controller keeps one arrow in hint mode";
  EXPECT_EQ(rt::count<help_arrow>(), 1);
  EXPECT_EQ(existing<help_arrow>().type, 2);
}

// The video placeholder covers the screen like a phone's video: taps during it reach nothing.
TEST(HintDialog, ATapOnTheRewardedVideoLeavesTheDialogOpenForTheReward) {
  World w;
  start_with_controller(w, 30);
  w.tap(kHintX, kHintY);
  w.h->run(40);
  w.tap(kWatchX, kWatchY);
  w.h->run();
  ASSERT_TRUE(rt::ads().showing());
  w.tap(kCloseX, kCloseY);  // where the close button lies under the video
  w.tap(kWatchX, kWatchY);
  w.h->run(40);
  ASSERT_FALSE(rt::ads().showing());
  help_gui* d = rt::first<help_gui>();
  ASSERT_NE(d, nullptr) << "the dialog that asked for the reward is still open";
  EXPECT_EQ(d->closing, 0);
  EXPECT_EQ(d->available, 1) << "the reward the player watched for arrived";
  w.tap(kWatchX, kWatchY);  // use
  w.h->run(2);
  EXPECT_EQ(game_state.help, 1);
}

namespace {
// A level with the controller, its preloads in, an interstitial on screen for 20 frames.
void show_interstitial(World& w) {
  start_with_controller(w, 20);
  existing<active>().interstitial_due = 1;
  w.h->run();
  ASSERT_TRUE(rt::ads().showing());
}
}  // namespace

TEST(AdPlaceholder, ATapOnTheInterstitialDoesNotRestartTheLevelUnseen) {
  World w;
  show_interstitial(w);
  w.tap(kRestartX, kRestartY);
  w.h->run(25);
  EXPECT_FALSE(rt::ads().showing());
  EXPECT_EQ(game_state.retry, 0);
  w.tap(kRestartX, kRestartY);  // the game takes taps again
  w.enter_pending();
  EXPECT_EQ(game_state.retry, 1);
}

// The pause button fires on any release inside its box, wherever the press was.
TEST(AdPlaceholder, ATouchThatBeginsOrEndsOnTheVideoIsNotATouchOnTheGame) {
  struct Case {
    const char* what;
    bool press_on_video, release_on_video;
  };
  for (const Case c : {Case{"press and release on the video", true, true},
                       Case{"press on the video, release after it", true, false},
                       Case{"press before it, release on the video", false, true}}) {
    World w;
    start_with_controller(w, 20);
    if (!c.press_on_video) w.h->press(kPauseX, kPauseY);
    existing<active>().interstitial_due = 1;
    w.h->run();
    ASSERT_TRUE(rt::ads().showing());
    if (c.press_on_video) w.h->press(kPauseX, kPauseY);
    w.h->run(3);
    if (!c.release_on_video) w.h->run(20);
    ASSERT_EQ(rt::ads().showing(), c.release_on_video) << c.what;
    w.h->release(kPauseX, kPauseY);
    w.h->run(25);
    EXPECT_FALSE(rt::exists<pause_overlay>()) << c.what;
    w.tap(kPauseX, kPauseY);
    EXPECT_TRUE(rt::exists<pause_overlay>()) << c.what << ": the next touch reaches the game";
  }
}

TEST(AdPlaceholder, KeysWaitUntilTheVideoHasGone) {
  World w;
  show_interstitial(w);
  w.h->key('P');  // the interface's developer key for the pause overlay
  w.h->run(2);
  EXPECT_FALSE(rt::exists<pause_overlay>());
  w.h->run(20);
  w.h->key('P');
  w.h->run();
  EXPECT_TRUE(rt::exists<pause_overlay>());
}
