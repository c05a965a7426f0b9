// The level-finished routine: the progress rules, the analytics event and the tutorial's end.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "flow/level_end.h"
#include "flow/tutorial.h"
#include "runtime/analytics.h"
#include "runtime/harness.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "state/save_file.h"
#include "tests/existing.h"

namespace {
struct World {
  std::unique_ptr<rt::Harness> h;
  World() {
    rt::debug_log_set_quiet(true);
    // game_state is a global shared by the tests, so each World resets it before the game is
    // built.
    game_state = GameState{};
    rt::HarnessOptions o;
    o.data_dir = std::string(VUMBLY_FIXTURES_DIR) + "/levels";
    h = std::make_unique<rt::Harness>(vumbly_setup, o);
    h->enter(0);
    game_state_startup();
    rt::analytics().start("UA-1", "Vumbly", "1.0", "pkg");
  }
  // Finishes level T (its room at index T + 2).
  void finish_level(int t) {
    h->enter(t + 2);
    level();
  }
  double saved_count() {
    // The default of -1 tells a count that was never written from a real one.
    return rt::KeyValueFile::open(h->save_dir() + "/game.ini").read_real("count", "count", -1);
  }
};
}  // namespace

TEST(FlowStateLevel, ProgressRules) {
  // level_count is the highest level reached and finished is the level whose room is entered.
  // events is the number of analytics events expected, and it also decides whether the save is
  // checked.
  struct Case {
    const char* name;
    double level_count, make_count, replay, tut_start;
    int finished;
    double expect_count;
    size_t events;
  };
  // With the frontier at 5, finishing 5 gives 6 and one event, while finishing 3 leaves 5 and
  // sends none. The third row has make_count at 4 and still counts, so the room decides, not the
  // chosen level. The count stops at 71.
  const Case cases[] = {
      {"frontier chosen", 5, 5, 0, 1, 5, 6, 1},
      {"earlier level", 5, 3, 0, 1, 3, 5, 0},
      {"frontier room reached by next", 5, 4, 0, 1, 5, 6, 1},
      {"replay run", 5, 5, 1, 1, 5, 5, 0},
      {"tutorial not done", 5, 5, 0, 0, 5, 5, 0},
      {"level 70 unlocks the end", 70, 70, 0, 1, 70, 71, 1},
      {"after 71 nothing counts", 71, 71, 0, 1, 70, 71, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Entering the level's room first: a replay lasts only in the room it was started in.
    w.h->enter(c.finished + 2);
    game_state.level_count = c.level_count;
    game_state.make_count = c.make_count;
    game_state.replay = c.replay;
    game_state.tut_start = c.tut_start;
    level();
    EXPECT_EQ(game_state.level_count, c.expect_count);
    EXPECT_EQ(rt::analytics().events().size(), c.events);
    // Holds for the replay row too: finishing a level ends the replay even when it earns no
    // progress.
    EXPECT_EQ(game_state.replay, 0);
    // A finish that counts also moves make_count to the new frontier and writes the count to the
    // file.
    if (c.events) {
      EXPECT_EQ(w.saved_count(), c.expect_count);
      EXPECT_EQ(game_state.make_count, c.expect_count);
    }
  }
}

TEST(FlowStateLevel, NextLevelAfterAFrontierFinishCountsAndTheEventNamesTheRetries) {
  World w;
  game_state.tut_start = true;
  game_state.level_count = game_state.make_count = 12;
  game_state.retry = 3;
  w.finish_level(12);
  // Changed between the finishes to show that each event takes the retries as they stand when its
  // level ends. The event names the level finished, 12, not the 13 it unlocks.
  game_state.retry = 6;
  w.finish_level(13);
  EXPECT_EQ(game_state.level_count, 14);
  ASSERT_EQ(rt::analytics().events().size(), 2u);
  EXPECT_EQ(rt::analytics().events()[0], (std::pair<std::string, std::string>{"Level - 12", "Retry - 3"}));
  EXPECT_EQ(rt::analytics().events()[1], (std::pair<std::string, std::string>{"Level - 13", "Retry - 6"}));
}

TEST(FlowStateLevel, LastTutorialRoomCompletesTheTutorialOnce) {
  World w;
  // Finishing an earlier tutorial room must leave tut at 0; only room49 sets it.
  w.h->enter("room47");
  level();
  EXPECT_EQ(game_state.tut, 0);
  w.h->enter("room49");
  level();
  EXPECT_EQ(game_state.tut, 1);
  EXPECT_EQ(game_state.tut_start, 1);
  EXPECT_EQ(game_state.main_tut, 4);
  // Read back from the file, since the values in memory alone would not show that the tutorial's
  // end was saved.
  auto f = rt::KeyValueFile::open(w.h->save_dir() + "/game.ini");
  EXPECT_EQ(f.read_real("tut", "tut", -1), 1);
  EXPECT_EQ(f.read_real("tut_start", "tut_start", -1), 1);
  EXPECT_EQ(f.read_real("main_tut", "main_tut", -1), 4);
  ASSERT_EQ(rt::count<tutorial_text>(), 1);
  // The text ends in a no-break space, which an ordinary space would not match.
  EXPECT_EQ(existing<tutorial_text>().text, "Tutorial Complete#\u00A0");
  EXPECT_EQ(existing<tutorial_text>().font, 0);
  EXPECT_EQ(existing<tutorial_text>().x, 65);
  // Tutorial rooms send no level event, unlike a frontier level.
  EXPECT_TRUE(rt::analytics().events().empty());
}
