// A hint walked in the real game: level 3 entered in hint mode, its shipped hint file followed
// with real swipes to the goal, and a wrong swipe answered by the hint-mode restart.
#include <gtest/gtest.h>

#include <fstream>

#include "app/setup.h"
#include "flow/active.h"
#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "play/goal.h"
#include "play/square.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "tests/existing.h"

namespace {

struct Game {
  std::unique_ptr<rt::Harness> h;
  Game() {
    rt::debug_log_set_quiet(true);
    h = std::make_unique<rt::Harness>([](rt::Game& g) { vumbly_setup(g); });
    std::ofstream(h->save_dir() + "/game.ini")
        << "[count]\ncount=3\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
    h->enter("room8");
    rt::create<active>(0, 0);  // as the first room would have made it
    game_state.help = true;
    h->run();
  }
  vumble& sq() { return existing<vumble>(); }
  help_arrow* arrow() { return rt::first<help_arrow>(); }
  void rest() {
    for (int n = 0; n < 200 && (sq().hore != 0 || sq().vert != 0 || sq().movement != 1); ++n) h->run();
    h->run(3);
  }
  // A swipe of the move code (1 up, 2 right, 3 down, 4 left) across the middle of the screen.
  void swipe(int code) {
    const double dx = code == 2 ? 60 : code == 4 ? -60 : 0, dy = code == 3 ? 60 : code == 1 ? -60 : 0;
    h->swipe(288, 600, 288 + dx, 600 + dy);
    rest();
  }
};

}  // namespace

TEST(HintPlay, FollowingTheShippedHintToTheGoalEndsHintMode) {
  Game g;
  ASSERT_NE(g.arrow(), nullptr) << "the controller made the arrow in the room's first frame";
  g.h->run();
  const help_arrow& a = *g.arrow();
  ASSERT_EQ(a.type, 2);
  std::vector<int> moves;
  for (int i = 1; i < kHintPathLength && a.path(i) != 0; ++i) moves.push_back(static_cast<int>(a.path(i)));
  ASSERT_FALSE(moves.empty());
  for (size_t k = 0; k < moves.size(); ++k) {
    ASSERT_NE(g.arrow(), nullptr);
    EXPECT_EQ(g.arrow()->type, moves[k]) << "the arrow shows move " << k + 1;
    EXPECT_EQ(g.arrow()->mistake, 1);
    g.swipe(moves[k]);
  }
  for (int n = 0; n < 400 && !rt::exists<level_complete>(); ++n) g.h->run();
  EXPECT_EQ(game_state.help, 0) << "the goal ends hint mode";
  EXPECT_FALSE(rt::exists<help_arrow>()) << "the arrow faded out";
  ASSERT_TRUE(rt::exists<level_complete>());
  g.h->run(40);
  EXPECT_FALSE(rt::exists<help_arrow>()) << "no new arrow once hint mode has ended";
}

TEST(HintPlay, AWrongSwipeOffersTheHintModeRestartWhichStartsTheWalkAgain) {
  Game g;
  g.h->run();
  ASSERT_NE(g.arrow(), nullptr);
  // The hint begins with a swipe to the right: any other move the board allows is wrong.
  for (int code : {1, 3, 4})
    if (g.sq().save_movement == 0) g.swipe(code);
  ASSERT_EQ(g.sq().save_movement, 1);
  ASSERT_EQ(g.arrow()->mistake, 0);
  // The restart button shows again; a tap restarts without counting.
  const double rx = rt::room_width() / 2.0;
  g.h->press(rx, 40);
  g.h->run();
  g.h->release(rx, 40);
  g.h->run(3);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_EQ(game_state.help, 1);
  ASSERT_NE(g.arrow(), nullptr);
  EXPECT_EQ(g.arrow()->mistake, 1);
  EXPECT_EQ(g.arrow()->move, 1);
  EXPECT_EQ(g.arrow()->type, 2);
  EXPECT_EQ(g.sq().save_movement, 0) << "a fresh attempt";
}
