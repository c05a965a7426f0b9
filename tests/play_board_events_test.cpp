// The board's events: what the board tells the game around it, and what it asks, seen through a
// recording listener in place of the flow's; and a board with no listener at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/board_listener.h"
#include "flow/level_complete.h"
#include "flow/veil.h"
#include "play/board_events.h"
#include "play/goal.h"
#include "play/move_record.h"
#include "play/stuck.h"
#include "tests/existing.h"
#include "tests/play_board.h"

using namespace playtest;

namespace {

// Stands in for the flow: the board's questions get the answers a test sets in dialog and panel,
// and each event is appended to told, so both order and repeats can be checked.
struct Recorder : BoardEvents {
  bool dialog = false, panel = false;
  std::vector<std::string> told;
  double boxed_x = 0, boxed_y = 0;

  bool dialog_open() const override { return dialog; }
  bool level_panel_shown() const override { return panel; }
  void room_opened() override { told.push_back("room opened"); }
  void zoom_out_finished() override { told.push_back("zoom out finished"); }
  void move_started(int code) override { told.push_back("move " + std::to_string(code)); }
  void boxed_in(double x, double y) override {
    told.push_back("boxed in");
    boxed_x = x;
    boxed_y = y;
  }
  void goal_entered(bool by_key) override { told.push_back(by_key ? "goal by key" : "goal"); }
  void level_finished() override { told.push_back("level finished"); }
};

// Puts a listener in the flow's place for one test, and the flow back afterwards.
struct Listening {
  // Holds a plain pointer and owns nothing. Declare it after the Recorder, so that it is destroyed
  // first and the board never points at a dead listener. Create it after Board::start, whose setup
  // calls listen_to_board and would replace it.
  explicit Listening(BoardEvents* events) { set_board_events(events); }
  ~Listening() { listen_to_board(); }
};

// An open board with the goal on the square's row and no rube: the goal is open at once.
Board goal_board() {
  // The board spans columns 1 to 8, so one swipe to the right carries the square from column 2 to
  // the goal in the last column. The placement captures nothing, which lets the Board be returned
  // by value; start, which captures the board's address, is called on the caller's copy.
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<reach>(cx(8), cy(8));
    rt::create<vumble>(cx(2), cy(8));
  };
  return b;
}

}  // namespace

TEST(BoardEvents, TheBoardTellsTheRoomItsMoveTheGoalAndTheLevelsEndInOrder) {
  Board b = goal_board();
  b.start();
  Recorder rec;
  Listening l(&rec);
  // start has already opened the room under the flow's listener; entering again lets the recorder
  // hear the opening.
  b.h->enter("board");
  b.h->run(10);
  EXPECT_FALSE(rt::exists<start>()) << "the veil is the flow's answer, not the board's";
  b.swipe(40, 0);
  for (int i = 0; i < 400 && b.sq().ending == 0; ++i) b.h->run();
  // The extra frames would bring out an event told twice or late, which the comparison of the
  // whole list would then catch.
  b.h->run(60);
  const std::vector<std::string> expect = {"room opened", "move " + std::to_string(move_right), "goal",
                                           "level finished"};
  EXPECT_EQ(rec.told, expect);
  EXPECT_FALSE(rt::exists<level_complete>());
}

TEST(BoardEvents, TheDeveloperKeysEntryIsToldAsSuch) {
  Board b = goal_board();
  b.start();
  Recorder rec;
  Listening l(&rec);
  b.h->key(' ');
  b.h->run();
  ASSERT_EQ(existing<reach>().entered, 1);
  ASSERT_FALSE(rec.told.empty());
  // Only the last entry is compared, since this test does not fix what may be told before the key.
  EXPECT_EQ(rec.told.back(), "goal by key");
}

TEST(BoardEvents, AnOpenDialogHoldsTheSwipeAndTheShownPanelStopsTheSquare) {
  Board b = goal_board();
  b.start();
  Recorder rec;
  Listening l(&rec);
  rec.dialog = true;
  b.swipe(40, 0);
  b.h->run(5);
  EXPECT_EQ(b.sq().x, cx(2)) << "no swipe is taken under a dialog";
  EXPECT_TRUE(rec.told.empty());

  rec.dialog = false;
  b.swipe(40, 0);
  // The square has to be moving here, or its rest after the panel appears would prove nothing.
  ASSERT_NE(b.sq().hore, 0);
  const double x = b.sq().x;
  rec.panel = true;
  b.h->run(5);
  EXPECT_EQ(b.sq().hore, 0);
  EXPECT_LT(b.sq().x - x, 60) << "at most the step under way";
}

TEST(BoardEvents, ABoxedInSquareIsToldOnceAndWhereTheLastProbeStood) {
  Board b;
  b.place = [] {
    // A board of a single cell, with walls on all four sides, leaves the square no move.
    frame_board(3, 8, 1, 1);
    rt::create<vumble>(cx(3), cy(8));
  };
  b.start();
  Recorder rec;
  Listening l(&rec);
  b.h->run(200);
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  // Comparing with a list of one entry proves both that it was told and that 200 frames did not
  // repeat it.
  ASSERT_EQ(rec.told, std::vector<std::string>{"boxed in"});
  EXPECT_EQ(rec.boxed_x, cx(3));
  EXPECT_EQ(rec.boxed_y, cy(8) - 50);
}

TEST(BoardEvents, WithoutAListenerTheBoardPlaysOnItsOwn) {
  Board b = goal_board();
  b.start();
  Listening l(nullptr);
  // Entered again so that the room's opening, too, runs with no listener set.
  b.h->enter("board");
  b.swipe(40, 0);
  for (int i = 0; i < 400 && b.sq().ending == 0; ++i) b.h->run();
  EXPECT_EQ(b.sq().ending, 1) << "the square has flown off the top";
  EXPECT_EQ(existing<reach>().entered, 1);
  // The veil and the completion screen come from the flow's listener, so neither may appear,
  // although the goal and the exit work as usual.
  EXPECT_FALSE(rt::exists<start>());
  EXPECT_FALSE(rt::exists<level_complete>());
  EXPECT_EQ(game_state.level_count, 1);
}
