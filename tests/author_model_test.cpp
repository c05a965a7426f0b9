// The authoring tool's model and solver on tiny boards whose answers are worked out by hand.
#include <gtest/gtest.h>

#include "tools/author/model.h"

using namespace author;

namespace {

std::vector<Dir> parse(const std::string& s) {
  std::vector<Dir> out;
  for (char c : s) out.push_back(c == 'U' ? up : c == 'R' ? right : c == 'D' ? down : left);
  return out;
}

int cell(const Board& b, int c, int r) { return b.at(c, r); }

}  // namespace

TEST(AuthorModel, StraightCorridorIsOneMove) {
  const Board b = board_from_text({"S.G"});
  const Solution s = solve(b, right);
  ASSERT_TRUE(s.solvable);
  EXPECT_EQ(moves_text(s.moves), "R");
  EXPECT_EQ(s.states, 1u);
  EXPECT_EQ(s.dead_ends, 0u);
  EXPECT_FALSE(s.uncertain);
}

TEST(AuthorModel, RefusalsAtWallsAndMoveBlocks) {
  const Board b = board_from_text({"#.#", "BS.", "#.#"});
  const State s0 = initial_state(b);
  EXPECT_EQ(apply_move(b, s0, left).outcome, Outcome::refused);   // move block
  EXPECT_EQ(apply_move(b, s0, right).outcome, Outcome::moved);
  const MoveResult m = apply_move(b, s0, up);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.next.pos, cell(b, 1, 0));
  // Back the way it came: the bar and the tail block refuse it.
  EXPECT_EQ(apply_move(b, m.next, down).outcome, Outcome::refused);
}

TEST(AuthorModel, GoalStaysClosedUntilEveryRubeIsTaken) {
  // RD takes the rube and then enters; DR reaches the closed goal, and U then boxes the square in.
  const Board b = board_from_text({"So", ".G"});
  const Solution s = solve(b, right);
  ASSERT_TRUE(s.solvable);
  EXPECT_EQ(moves_text(s.moves), "RD");
  EXPECT_EQ(s.shortest_by_first[right], 2);
  EXPECT_EQ(s.shortest_by_first[down], 0);
  State end;
  EXPECT_EQ(play(b, parse("DR"), &end), Outcome::moved);
  EXPECT_EQ(end.pos, cell(b, 1, 1));  // resting on the closed goal
  EXPECT_EQ(play(b, parse("DRU"), &end), Outcome::moved);
  for (Dir d : kDirs) EXPECT_EQ(apply_move(b, end, d).outcome, Outcome::refused);
  EXPECT_GT(s.dead_ends, 0u);
}

TEST(AuthorModel, GoalPassedBeforeTheLastRubeDoesNotTakeTheSquare) {
  const Board b = board_from_text({"S.Go"});
  State end;
  EXPECT_EQ(play(b, parse("R"), &end), Outcome::moved);
  EXPECT_EQ(end.pos, cell(b, 3, 0));
  EXPECT_EQ(end.rubes, 0);
  EXPECT_FALSE(solve(b).solvable);
}

TEST(AuthorModel, GoalRightAfterTheLastRubeTakesTheSquareInPassing) {
  // The rube opens the goal five frames before the square has slid past it.
  const Board b = board_from_text({"S.oG.."});
  EXPECT_EQ(play(b, parse("R")), Outcome::won);
}

TEST(AuthorModel, TrailBarsStopTheSquareAndBreakFourMovesLater) {
  const Board b = board_from_text({"S..", "...", "..."});
  State s;
  ASSERT_EQ(play(b, parse("RDL"), &s), Outcome::moved);
  EXPECT_EQ(s.pos, cell(b, 0, 2));
  // Up: the first move's bar (three moves old) still covers (0,0), so the square stops below it.
  MoveResult m = apply_move(b, s, up);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.next.pos, cell(b, 0, 1));
  s = m.next;
  // That bar is now four moves old: it breaks as the next move starts, but the gauge refuses
  // a swipe into it since it still stands when the swipe is decided.
  EXPECT_EQ(apply_move(b, s, up).outcome, Outcome::refused);
  // Right: the second move's bar covers (2,0) and (2,1); the square stops at (1,1).
  m = apply_move(b, s, right);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.next.pos, cell(b, 1, 1));
  // Now the first bar is gone: up from (1,1) runs to the top row.
  m = apply_move(b, m.next, up);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.next.pos, cell(b, 1, 0));
}

TEST(AuthorModel, PortalTeleportsAndAgesTheTrail) {
  const Board b = board_from_text({"S.1#1.G"});
  const MoveResult m = apply_move(b, initial_state(b), right);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.teleports, 1);
  EXPECT_EQ(m.next.pos, cell(b, 4, 0));
  EXPECT_TRUE(m.next.on_exit);
  EXPECT_TRUE(m.next.pair1_gone);
  EXPECT_FALSE(m.next.trail);
  // The move's bar is one move older after the teleport.
  EXPECT_EQ(m.next.bars[0].len, 0);
  EXPECT_EQ(m.next.bars[1].len, 2);
  const Solution s = solve(b, right);
  ASSERT_TRUE(s.solvable);
  EXPECT_EQ(moves_text(s.moves), "RR");
  EXPECT_EQ(s.teleports, 1);
}

TEST(AuthorModel, ReusablePortalTakesTheSquareBackAfterAStop) {
  // From the exit the square slides over nothing and stops; it can re-enter the pair later.
  const Board b = board_from_text({"S2.", "...", "2.G"});
  const MoveResult m = apply_move(b, initial_state(b), right);
  ASSERT_EQ(m.outcome, Outcome::moved);
  EXPECT_EQ(m.next.pos, cell(b, 0, 2));
  EXPECT_TRUE(m.next.on_exit);
  EXPECT_FALSE(m.next.pair1_gone);
  const MoveResult r = apply_move(b, m.next, right);
  EXPECT_EQ(r.outcome, Outcome::won);
}

TEST(AuthorModel, LandingOnALiveBarLocksTheSquare) {
  // D: held on (0,2), sent to (1,0). D again lays a bar over (1,0) and (1,1). L enters the
  // portal at (0,2) and is sent back to (1,0), under that bar: every swipe is refused.
  const Board b = board_from_text({"S6.", "...", "6.."});
  State s;
  EXPECT_EQ(play(b, parse("DD"), &s), Outcome::moved);
  EXPECT_EQ(s.pos, cell(b, 1, 2));
  const MoveResult m = apply_move(b, s, left);
  EXPECT_EQ(m.outcome, Outcome::stuck);
  EXPECT_EQ(m.next.pos, cell(b, 1, 0));
  for (Dir d : kDirs) EXPECT_EQ(apply_move(b, m.next, d).outcome, Outcome::refused);
}

TEST(AuthorModel, BeamLinesMayBeCrossedButNeverRestedOn) {
  // A laser of kind 3 at (0,1) fires right: its beam covers the middle row.
  const Board b = board_from_text({"S..", "c..", "..G"});
  EXPECT_TRUE(b.on_beam(b.at(0, 1)));
  EXPECT_TRUE(b.on_beam(b.at(2, 1)));
  EXPECT_FALSE(b.on_beam(b.at(1, 0)));
  const MoveResult down_move = apply_move(b, initial_state(b), down);
  EXPECT_EQ(down_move.outcome, Outcome::moved);  // over the emitter and its beam, to (0,2)
  EXPECT_TRUE(down_move.crosses_beam);
  EXPECT_EQ(down_move.next.pos, b.at(0, 2));
  // A stop on the beam's row is a death.
  const Board c = board_from_text({"S.", "c.", "G#"});
  State s;
  ASSERT_EQ(play(c, parse("R"), &s), Outcome::moved);
  EXPECT_EQ(apply_move(c, s, down).outcome, Outcome::dies);
  // A move block stops a beam.
  const Board d = board_from_text({"S...", "cB..", "...G"});
  EXPECT_FALSE(d.on_beam(d.at(2, 1)));
}
