// The level editor's pieces: making, holding, snapping, dropping, sizing, flags and deleting.
#include <gtest/gtest.h>

#include "editor_world.h"
#include <algorithm>

#include "runtime/assets.h"
#include "runtime/input.h"
#include "tests/existing.h"

using edtest::World;

namespace {

// These tests drive the editor room with simulated pointer and key input in a headless World, then
// read the resulting drag instances and game_state. Positions are written in room units, and World
// turns them into the screen units the harness takes. Input shows its effect once a frame has run,
// so checks follow a run. piece() is the first drag instance and throws when there is none, so
// tests with several pieces also keep pointers of their own or use rt::nth.
drag* piece() { return &existing<drag>(); }

// Enters the editor with an empty file and makes one held piece of `kind` at (rx, ry).
void held_piece(World& w, int kind, double rx = 100, double ry = 200) {
  // A failed ASSERT leaves this helper but not the test that called it, which then goes on to its
  // own checks.
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  game_state.selected = kind;
  // The button stays down afterwards, so the piece follows the pointer until the test releases it
  // or presses space.
  w.press_at(rx, ry);
  w.run(1);
  ASSERT_EQ(rt::count<drag>(), 1);
  ASSERT_EQ(piece()->grabbed, 1);
}

// Runs the frame that handles the key, so the effect can be checked at once. A test that needs the
// key to stay down uses key_down instead.
void tap(World& w, int key) {
  w.h->key(key);
  w.run(1);
}

}  // namespace

TEST(EditorPieces, APressAboveTheBarMakesAHeldPieceOfTheChosenKind) {
  World w;
  held_piece(w, 7, 100, 200);
  EXPECT_EQ(piece()->image_index, 7);
  EXPECT_EQ(piece()->sprite_index, rt::spr("use_tile_sprite"));
  // Snapped to the 27-pixel step on its first step.
  EXPECT_EQ(piece()->x, 81);
  EXPECT_EQ(piece()->y, 189);
  w.move_to(300, 401);
  w.run(1);
  // The largest multiples of 27 not above the pointer: 11 * 27 = 297 for 300, and 14 * 27 = 378
  // for 401.
  EXPECT_EQ(piece()->x, 297);
  EXPECT_EQ(piece()->y, 378);
  w.release_at(300, 401);
  w.run(1);
  EXPECT_EQ(piece()->grabbed, 0);
  w.move_to(500, 500);
  w.run(2);
  EXPECT_EQ(piece()->x, 297);  // resting
}

TEST(EditorPieces, ThePaletteBarAreaMakesNoPiece) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  const double bar = existing<divide>().y;
  w.press_at(100, bar - 70);  // y + 70 is not less than the bar's y
  w.run(1);
  EXPECT_EQ(rt::count<drag>(), 0);
  // Without this release the button would still be down and the second press would not be a new
  // one.
  w.h->release(0, 0);
  w.run(1);
  // One unit higher: bar - 71 + 70 is bar - 1, which is less than the bar's y, so a piece is made.
  w.press_at(100, bar - 71);
  w.run(1);
  EXPECT_EQ(rt::count<drag>(), 1);
}

TEST(EditorPieces, APressOnAPieceGrabsItKeepingItsOffset) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  // Made directly on the 27-pixel grid (4 * 27, 8 * 27), so the offsets below come from the press
  // alone.
  drag* d = rt::create<drag>(108, 216);
  w.press_at(130, 230);
  w.run(1);
  EXPECT_EQ(rt::count<drag>(), 1);  // no new piece over an existing one
  EXPECT_EQ(d->grabbed, 1);
  // The offset is piece minus pointer: 108 - 130 = -22 and 216 - 230 = -14.
  EXPECT_EQ(d->xx, -22);
  EXPECT_EQ(d->yy, -14);
  w.move_to(160, 300);
  w.run(1);
  EXPECT_EQ(d->x, 135);  // 160 - 22 = 138, snapped down to 135
  EXPECT_EQ(d->y, 270);  // 286 -> 270
}

TEST(EditorPieces, OutsideTheLevelFrameAReleaseDoesNotDropThePiece) {
  World w;
  held_piece(w, 0);
  w.move_to(700, 200);
  w.run(1);
  // 700 snaps to 25 * 27 = 675. Pointer and piece are both past 576, the right edge that the next
  // test uses.
  ASSERT_EQ(piece()->x, 675);
  w.release_at(700, 200);
  w.run(1);
  EXPECT_EQ(piece()->grabbed, 1);
  w.move_to(420, 300);  // it follows with the button up
  w.run(1);
  EXPECT_EQ(piece()->x, 405);
  tap(w, rt::key::space);
  EXPECT_EQ(piece()->grabbed, 0);
}

TEST(EditorPieces, SpaceOutsideTheFrameKeepsItHeldAndTheFrameBoundsCount) {
  World w;
  // Snapping rounds down, not toward zero: -10 becomes -27. Rounding toward zero would give 0.
  held_piece(w, 0, -10, 100);
  tap(w, rt::key::space);  // x -27 is left of the frame
  EXPECT_EQ(piece()->grabbed, 1);
  w.move_to(576, 1024);  // the frame's corner itself is inside
  w.run(1);
  ASSERT_EQ(piece()->x, 567);
  tap(w, rt::key::space);
  EXPECT_EQ(piece()->grabbed, 0);
}

// Rows give the scales before, the key, and the scales after. A scale of 0 stays 0 under the keys
// tried on it. R and E turn a positive scale negative and leave a negative one alone: 2 becomes
// -2, and -2 stays. At the limits growth stops, but shrinking still works, as 11 to 10 with D
// shows.
TEST(EditorPieces, SizeKeysAndTheirLimits) {
  struct Case { double xs, ys; int key; double want_xs, want_ys; };
  const Case cases[] = {
      {1, 1, 'W', 1, 0},   {1, 0, 'S', 1, 0},   {1, 0, 'W', 1, 0},  {1, 0, 'R', 1, 0},
      {1, -2, 'S', 1, -3}, {1, 2, 'S', 1, 3},   {1, 2, 'R', 1, -2}, {1, -2, 'R', 1, -2},
      {1, -1, 'W', 1, -2}, {-1, 1, 'A', 0, 1},  {0, 1, 'A', 0, 1},  {0, 1, 'D', 0, 1},
      {2, 1, 'D', 1, 1},   {2, 1, 'E', -2, 1},  {-2, 1, 'E', -2, 1}, {0, 1, 'E', 0, 1},
      // No piece grows past the level frame: 11 cells across, 19 down.
      {11, 1, 'A', 11, 1}, {10, 1, 'A', 11, 1}, {-11, 1, 'D', -11, 1}, {11, 1, 'D', 10, 1},
      {1, 19, 'S', 1, 19}, {1, -19, 'S', 1, -19}, {1, -19, 'W', 1, -19}, {1, 18, 'S', 1, 19},
  };
  for (const Case& c : cases) {
    World w;
    held_piece(w, 0);
    // Set directly on the held piece, so a limit is reached without many key presses.
    piece()->image_xscale = c.xs;
    piece()->image_yscale = c.ys;
    tap(w, c.key);
    EXPECT_EQ(piece()->image_xscale, c.want_xs) << rt::key_name(c.key) << " on " << c.xs << " x " << c.ys;
    EXPECT_EQ(piece()->image_yscale, c.want_ys) << rt::key_name(c.key) << " on " << c.xs << " x " << c.ys;
  }
}

TEST(EditorPieces, ASizeKeyActsOncePerPress) {
  World w;
  held_piece(w, 0);
  w.h->key_down('A');
  w.run(5);
  // One step from 1 to 2, although the key was down for five frames.
  EXPECT_EQ(piece()->image_xscale, 2);
}

TEST(EditorPieces, ARestingPieceTakesNoSizeKeys) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  // Created without a press, so it is not held. The same A takes a held piece from 1 to 2.
  drag* d = rt::create<drag>(0, 0);
  tap(w, 'A');
  tap(w, 'T');
  EXPECT_EQ(d->image_xscale, 1);
  EXPECT_EQ(d->hor, 0);
}

// Kinds 0 and 3 take T and Y into hor as 1 and 2; kinds 1 and 2 take G and H into vert likewise. A
// key of the other pair changes neither flag, yet the held wall still gets depth -20. Kind 7 is no
// wall here and keeps depth 0.
TEST(EditorPieces, CornerFlagsOnHeldWalls) {
  struct Case { int kind, key; double hor, vert, depth; };
  const Case cases[] = {
      {0, 'T', 1, 0, -20}, {0, 'Y', 2, 0, -20}, {3, 'Y', 2, 0, -20}, {0, 'G', 0, 0, -20},
      {1, 'G', 0, 1, -20}, {2, 'H', 0, 2, -20}, {1, 'T', 0, 0, -20}, {7, 'T', 0, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    held_piece(w, c.kind);
    tap(w, c.key);
    EXPECT_EQ(piece()->hor, c.hor) << "kind " << c.kind << " key " << rt::key_name(c.key);
    EXPECT_EQ(piece()->vert, c.vert) << "kind " << c.kind << " key " << rt::key_name(c.key);
    EXPECT_EQ(piece()->depth, c.depth) << "kind " << c.kind;
  }
}

// Kind 8 takes 1 to 3 as its timer and ignores 4. Kinds 6 and 12 take the digit as port_number,
// with 0 meaning 10. Kind 7 takes neither.
TEST(EditorPieces, DigitsSetTheGoalTimerAndThePairOrLaserNumber) {
  struct Case { int kind, key; double timer, port; };
  const Case cases[] = {
      {8, '3', 3, 0}, {8, '1', 1, 0}, {8, '4', 0, 0}, {6, '7', 0, 7},
      {6, '0', 0, 10}, {12, '9', 0, 9}, {7, '5', 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    held_piece(w, c.kind);
    // The value is read after a second frame with the key down and after its release, so it must
    // survive both.
    w.h->key_down(c.key);
    w.run(2);
    w.h->keyup(c.key);
    w.run(1);
    EXPECT_EQ(piece()->timer, c.timer) << "kind " << c.kind << " key " << rt::key_name(c.key);
    EXPECT_EQ(piece()->port_number, c.port) << "kind " << c.kind << " key " << rt::key_name(c.key);
  }
}

TEST(EditorPieces, FixedDepthsByKind) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  struct Case { int kind; double depth; };
  const Case cases[] = {{5, -10}, {4, 10}, {9, 15}, {7, -3}, {6, -3}};
  std::vector<drag*> made;
  for (const Case& c : cases) {
    drag* d = rt::create<drag>(0, 0);
    d->image_index = c.kind;
    // The same start value for all: kinds 5, 4 and 9 must be overwritten, while 7 and 6 must keep
    // -3.
    d->depth = -3;
    made.push_back(d);
  }
  w.run(1);
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->depth, cases[i].depth) << "kind " << cases[i].kind;
}

TEST(EditorPieces, NewPiecesTakeTheDepthOfTheLastOlderPaletteChoice) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  EXPECT_EQ(game_state.dep, 0);
  // rt::nth counts from 0, so this is the eighth item, matching the selected value 7 below.
  item* chosen = rt::nth<item>(7);
  ASSERT_NE(chosen, nullptr);
  w.h->press(World::sx(chosen->x + 10), World::sy(chosen->y + 10));
  w.run(1);
  w.h->release(World::sx(chosen->x + 10), World::sy(chosen->y + 10));
  w.run(1);
  EXPECT_EQ(game_state.selected, 7);
  EXPECT_EQ(game_state.dep, -1);
  EXPECT_EQ(chosen->sprite_index, rt::spr("tile_select"));
  EXPECT_EQ(existing<item>(3).sprite_index, rt::spr("main_tile"));
  EXPECT_EQ(rt::count<drag>(), 0);  // the older palette lies below the bar
  w.press_at(50, 50);
  w.run(1);
  EXPECT_EQ(piece()->image_index, 7);
  EXPECT_EQ(piece()->depth, -1);
}

TEST(EditorPieces, PSwitchesTheSnapStepOfEveryExistingPiece) {
  World w;
  held_piece(w, 0, 100, 200);
  drag* resting = rt::create<drag>(0, 0);
  tap(w, 'P');
  EXPECT_EQ(piece()->type, 54);
  EXPECT_EQ(resting->type, 54);
  w.move_to(300, 401);
  w.run(1);
  // 5 * 54 = 270, where a step of 27 would give 297. The y of 378 is a multiple of both steps, so
  // x alone tells them apart.
  EXPECT_EQ(piece()->x, 270);
  EXPECT_EQ(piece()->y, 378);
  w.release_at(300, 401);
  w.run(1);
  ASSERT_EQ(piece()->grabbed, 0);
  w.press_at(100, 500);
  w.run(1);
  drag* later = rt::nth<drag>(2);
  ASSERT_NE(later, nullptr);
  // The step belongs to the piece: one made after the switch starts at 27 again, and 100 snaps to
  // 81, not 54.
  EXPECT_EQ(later->type, 27);
  EXPECT_EQ(later->x, 81);
  tap(w, 'P');
  // P flips each piece from its own step, so mixed steps swap instead of becoming equal.
  EXPECT_EQ(piece()->type, 27);
  EXPECT_EQ(later->type, 54);
}

TEST(EditorPieces, DeletingByRightPressNumpadPlusAndHome) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  struct Made { int kind; double x, y; };
  const Made made[] = {{3, 0, 0}, {0, 108, 0}, {3, 216, 0}, {7, 324, 0}};
  for (const Made& m : made) rt::create<drag>(m.x, m.y)->image_index = m.kind;
  // Inside the piece at x 324, so that one goes and the other three stay.
  w.h->right_press(World::sx(340), World::sy(20));
  w.run(1);
  EXPECT_EQ(rt::count<drag>(), 3);
  tap(w, rt::key::add);
  // Both pieces of kind 3 are gone at once; the one of kind 0 waits for the home key.
  ASSERT_EQ(rt::count<drag>(), 1);
  EXPECT_EQ(piece()->image_index, 0);
  tap(w, rt::key::home);
  EXPECT_EQ(rt::count<drag>(), 0);
}

TEST(EditorPieces, DrawsTheTimerOfAGoalAndTheNumberOfOtherPieces) {
  struct TextRecorder : rt::NullRenderer {
    std::vector<std::string> texts;
    void text(double, double, std::string_view t, const rt::TextStyle&) override { texts.emplace_back(t); }
  } rec;
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  drag* goal = rt::create<drag>(0, 0);
  goal->image_index = 8;
  goal->timer = 3;
  // A goal with both numbers set: finding "3" but not "5" proves that it draws its timer in place
  // of port_number.
  goal->port_number = 5;
  drag* portal = rt::create<drag>(54, 0);
  portal->image_index = 6;
  portal->port_number = 4;
  w.h->set_renderer(&rec);
  w.run(1);
  // Detached after the one recorded frame, so the harness no longer points at the local recorder.
  w.h->set_renderer(nullptr);
  EXPECT_NE(std::find(rec.texts.begin(), rec.texts.end(), "3"), rec.texts.end());
  EXPECT_NE(std::find(rec.texts.begin(), rec.texts.end(), "4"), rec.texts.end());
  EXPECT_EQ(std::find(rec.texts.begin(), rec.texts.end(), "5"), rec.texts.end());
}
