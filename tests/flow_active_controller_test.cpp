// The persistent controller: start-up, the music guard, hint mode, interstitial pacing, the hint
// offers, the rating prompt's trigger and the ad network results.
#include <gtest/gtest.h>

#include "flow/hints.h"
#include "flow/rating.h"
#include "flow_screens_world.h"
#include "play/square.h"
#include "runtime/ads.h"
#include "runtime/analytics.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

// A level room with a square at a chosen place; its name is picked by the test.
struct LevelWorld : World {
  // The base is built before the members, so the room name is copied into the room list first and
  // moved into name afterwards. The square is made by the room's own callback, so entering or
  // restarting the room makes it again; room80 has no callback and stays without one.
  explicit LevelWorld(std::string room = "level_test", double sx = 100, double sy = 500)
      : World({}, {{room, [sx, sy] { rt::create<vumble>(sx, sy); }}, {"room80", nullptr}}), name(std::move(room)) {}
  std::string name;
  // Goes through room_game_intro because the persistent controller comes into being there; going
  // straight to the level would leave nothing to test. The room change takes effect in the frame
  // that follows.
  void start() {
    ASSERT_TRUE(enter("room_game_intro"));
    rt::room_goto(name);
    run(1);
    ASSERT_EQ(this->room(), name);
  }
};

// The suffix brings its own leading underscore and is joined to the client's prefix. A value of 1
// reports success and 0 failure.
rt::json ad_result(const std::string& suffix, double value) {
  return rt::json{{"type", std::string(rt::AdClient::prefix) + suffix}, {"value", value}};
}

TEST(FlowActive, StartUpStartsTheClientsLoadsTheSaveAndPreloadsOneOfEach) {
  World w;
  // Written before the intro room is entered, because start-up reads it. It holds nothing but the
  // count, so a rating found in the file later must have been added by start-up.
  w.save({{"count", 12}});
  ASSERT_TRUE(w.enter("room_game_intro"));
  const active* a = rt::first<active>();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->persistent);
  EXPECT_TRUE(rt::analytics().started());
  EXPECT_TRUE(rt::ads().started());
  EXPECT_EQ(game_state.level_count, 12);
  EXPECT_EQ(game_state.make_count, 12);
  EXPECT_EQ(game_state.replay, 0);
  EXPECT_EQ(w.saved("rating"), 0);  // the missing sections were written
  EXPECT_EQ(a->interstitial_due, 0);
  EXPECT_EQ(a->rating_asked, 0);
  EXPECT_EQ(a->rate_count, 0);
  rt::debug_log_clear();
  w.run(1);  // both preloads report on the next poll
  const auto& log = rt::debug_log_lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "Video loaded!"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Reward loaded!"), log.end());
  EXPECT_TRUE(rt::ads().video_ready());
  EXPECT_TRUE(rt::ads().rewarded_ready());
}

TEST(FlowActive, MusicSwitchedOffStopsTheGameMusicInAnyRoom) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::audio().play(rt::snd("bg"), 1, true);
  // With music still on, a frame passes and the track keeps playing, so the stop below is due to
  // the flag.
  w.run(1);
  EXPECT_TRUE(w.playing("bg"));
  game_state.music = false;
  w.run(1);
  EXPECT_FALSE(w.playing("bg"));
}

TEST(FlowActive, HintModeKeepsOneHintArrowInEveryRoom) {
  LevelWorld w;
  w.start();
  game_state.help = true;
  rt::room_restart();
  w.run(1);  // the frame that enters the room runs no steps
  EXPECT_EQ(rt::count<help_arrow>(), 0);
  w.run(1);
  EXPECT_EQ(rt::count<help_arrow>(), 1);
  // Further steps must not add a second arrow to the one already there.
  w.run(3);
  EXPECT_EQ(rt::count<help_arrow>(), 1);
  rt::room_goto("room80");
  // One frame enters the room and the next runs its steps, so two are needed before the arrow can
  // be counted.
  w.run(2);
  EXPECT_EQ(rt::count<help_arrow>(), 1);
  game_state.help = false;
  // The room is restarted before counting, so this shows that no new arrow is made. Whether
  // switching help off removes an arrow in the same room is not tested.
  rt::room_restart();
  w.run(2);
  EXPECT_EQ(rt::count<help_arrow>(), 0);
}

TEST(FlowActive, InterstitialIsShownOnceAndClearsThePacing) {
  LevelWorld w;
  w.start();
  w.run(2);  // the preloads
  game_state.level_count = 8;
  game_state.play_time = 4;
  game_state.reload_time = 3;
  // The request flag: the controller shows the video on its next step and sets the flag back to 0,
  // so one request gives one show.
  existing<active>().interstitial_due = 1;
  w.run(1);
  EXPECT_TRUE(rt::ads().showing());
  EXPECT_EQ(game_state.play_time, 0);
  EXPECT_EQ(game_state.reload_time, 0);
  EXPECT_EQ(existing<active>().interstitial_due, 0);
  w.run(rt::AdClient::kDefaultPlaceholderFrames);  // the video holds the game until it is gone
  ASSERT_FALSE(rt::ads().showing());
  // A show asked for with the pacing below 4 keeps the counters.
  game_state.play_time = 2;
  game_state.reload_time = 1;
  // Asked for again, now with counters of 2 and 1. They must stay, where 4 and 3 were cleared
  // above.
  existing<active>().interstitial_due = 1;
  w.run(1);
  EXPECT_EQ(game_state.play_time, 2);
  EXPECT_EQ(game_state.reload_time, 1);
}

// A retry of 5 or 11 moves on by one in the next frame, and 12 then stays. The move must happen in
// every case listed: two particular rooms, a level without a square, and squares at two positions.
// The bubble itself is not checked, so a change that skips the count when no bubble fits would
// fail here.
TEST(FlowActive, HintOffersMoveTheRestartCountOnWithOrWithoutABubble) {
  struct Case {
    const char* room;
    bool square;
    double sx;
  };
  for (const Case& c : {Case{"room45", true, 100}, Case{"room22", true, 100}, Case{"level_test", false, 0},
                        Case{"level_test", true, 288}, Case{"level_test", true, 100}}) {
    LevelWorld w(c.room, c.sx, 500);
    w.start();
    // The level always makes a square on entry, so the case without one has to remove it
    // afterwards.
    if (!c.square) rt::destroy_all<vumble>();
    w.run(1);
    game_state.retry = 5;
    w.run(1);
    EXPECT_EQ(game_state.retry, 6) << c.room;
    game_state.retry = 11;
    w.run(1);
    EXPECT_EQ(game_state.retry, 12) << c.room;
    w.run(1);
    EXPECT_EQ(game_state.retry, 12) << c.room;
  }
}

TEST(FlowActive, TimerNoticeFlagIsClearedOutsideRoom80) {
  LevelWorld w;
  w.start();
  rt::room_goto("room80");
  w.run(1);
  // Set after room80 is entered, since a step in the level before it would already have cleared
  // the flag.
  game_state.timer_not = true;
  w.run(5);
  EXPECT_EQ(game_state.timer_not, 1);
  rt::room_goto("level_test");
  w.run(2);
  EXPECT_EQ(game_state.timer_not, 0);
}

TEST(FlowActive, RatingPromptWaitsForALevelWithAnUnfinishedSquareAndOpensOncePerRun) {
  LevelWorld w;
  // Enters by hand instead of calling start(), so that a room without a square comes before the
  // level.
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::room_goto("rm_level_select1");
  w.run(1);
  // Set once and not again before the level: the request must outlast five frames without a square
  // and still open the prompt there.
  existing<active>().rate_count = 2;
  w.run(5);
  EXPECT_FALSE(rt::exists<rating_prompt>());  // no square here
  rt::room_goto("level_test");
  w.run(2);
  EXPECT_EQ(rt::count<rating_prompt>(), 1);
  EXPECT_EQ(existing<active>().rating_asked, 1);
  EXPECT_EQ(existing<active>().rate_count, 0);
  // Opening the prompt also takes away the square's movement, so it cannot be played behind the
  // dialog.
  EXPECT_EQ(existing<vumble>().movement, 0);
  // The same request again, on a fresh square after the restart. rating_asked is already 1, so no
  // second prompt opens.
  existing<active>().rate_count = 2;
  rt::room_restart();
  w.run(3);
  EXPECT_FALSE(rt::exists<rating_prompt>());
}

TEST(FlowActive, RatingPromptNeedsTheGameUnratedAndTheSquareNotFlown) {
  LevelWorld w;
  w.start();
  // The request below is made once and stays pending. First flying blocks it, then the rating
  // flag; when both are off, the prompt opens in the next frame without a new request.
  existing<vumble>().flying = 1;
  existing<active>().rate_count = 2;
  w.run(2);
  EXPECT_FALSE(rt::exists<rating_prompt>());
  existing<vumble>().flying = 0;
  game_state.rating = true;
  w.run(2);
  EXPECT_FALSE(rt::exists<rating_prompt>());
  game_state.rating = false;
  w.run(1);
  EXPECT_TRUE(rt::exists<rating_prompt>());
}

TEST(FlowActive, GrantedRewardMakesTheOpenHintDialogAvailable) {
  LevelWorld w;
  w.start();
  help_gui* dialog = rt::create<help_gui>(0, 0);
  // A refused reward comes first: it is logged but must leave the dialog as it was, so the later 1
  // can only come from the granted one.
  rt::ads().post_result(ad_result("_reward", 0));
  w.run(1);
  EXPECT_EQ(dialog->available, 0);
  rt::ads().post_result(ad_result("_reward", 1));
  w.run(1);
  EXPECT_EQ(dialog->available, 1);
  const auto& log = rt::debug_log_lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "NO Reward!"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Reward OK!"), log.end());
}

TEST(FlowActive, RewardWithoutADialogIsOnlyLogged) {
  LevelWorld w;
  w.start();
  rt::debug_log_clear();
  rt::ads().post_result(ad_result("_reward", 1));
  w.run(1);
  // The whole log is compared, so any extra line would fail the test too.
  EXPECT_EQ(rt::debug_log_lines(), (std::vector<std::string>{"Social Async Event...", "Reward OK!"}));
}

TEST(FlowActive, ResultsAreDispatchedByTheirWholeTypeText) {
  LevelWorld w;
  w.start();
  // Each row pairs a result with the exact log it must leave. "_reward_loaded_late" begins like a
  // known type but gets just the opening line, so matching on the start of the text would break
  // it. A missing value counts as failure, and JSON that is not an object is reported as corrupted
  // without the opening line.
  const std::pair<rt::json, std::vector<std::string>> cases[] = {
      {ad_result("_ad_loaded", 0), {"Social Async Event...", "Ad failed to load!"}},
      {ad_result("_video_hidden", 1), {"Social Async Event...", "Video hidden!"}},
      {ad_result("_reward_shown", 1), {"Social Async Event...", "Reward showed!"}},
      {ad_result("_banner_clicked", 1), {"Social Async Event...", "Banner clicked!"}},
      {ad_result("_reward_loaded_late", 1), {"Social Async Event..."}},
      {rt::json{{"type", "_reward"}, {"value", 1}}, {"Social Async Event..."}},  // no prefix
      {rt::json{{"value", 1}}, {"Social Async Event..."}},
      {rt::json{{"type", std::string(rt::AdClient::prefix) + "_video_loaded"}}, {"Social Async Event...", "Video failed to load!"}},
      {rt::json::array({1, 2}), {"Social Async Data is CORRUPTED"}},
      {rt::json("text"), {"Social Async Data is CORRUPTED"}},
  };
  for (const auto& [map, lines] : cases) {
    // Cleared for each row, because the comparison covers the entire log.
    rt::debug_log_clear();
    rt::ads().post_result(map);
    w.run(1);
    EXPECT_EQ(rt::debug_log_lines(), lines) << map.dump();
  }
}

TEST(FlowActive, DeveloperKeys) {
  LevelWorld w;
  w.start();
  // Opens the prompt with no rate_count request.
  w.h->key(rt::key::pageup);
  w.run(1);
  EXPECT_EQ(rt::count<rating_prompt>(), 1);
  EXPECT_EQ(existing<active>().rating_asked, 0);  // the key alone changes nothing else
  w.h->key(111);  // numpad divide
  w.run(1);
  EXPECT_EQ(w.room(), "rm_level_select3");
}

}  // namespace
