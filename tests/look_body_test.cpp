/*
 * Checks how the square's body squashes, stretches, shrinks and pops, which effects it throws off,
 * and where its picture and eye are drawn. Most tests raise a flag on the body or send pointer
 * input, run a frame so that the flag is taken up, then read scales, anchors and effect counts.
 * Board supplies a room with the controller and the square, and Drawn adds a renderer that records
 * the draws. The StrikeEffects tests use small worlds of their own to time the effects. Entering a
 * room again makes new instances, so pointers must then be fetched again.
 */
#include <gtest/gtest.h>

#include "flow/hints.h"
#include "flow/level_complete.h"
#include "play/body.h"
#include "play/camera.h"
#include "play/laser_beams.h"
#include "play/square.h"
#include "play/walls.h"
#include "tests/existing.h"
#include "tests/look_fixture.h"

using looktest::World;

namespace {


// SetUp builds the room once without obstacles. A test that wants some assigns walls and calls
// build() again, which enters the room anew.
struct Board : ::testing::Test {
  World w{{"board"}};
  vumble* sq = nullptr;
  vumble_stuff* body = nullptr;
  dirn* gauge = nullptr;
  control* ctl = nullptr;
  std::function<void()> walls;  // obstacles around the square's cell (270..324 x 486..540)
  void SetUp() override { build(); }
  // The lambda reads walls when the room is entered, not when it is stored. A failed ASSERT in
  // here returns from build() alone, so the calling test would still go on.
  void build() {
    w.place["board"] = [this] {
      rt::create<control>(360, 0);
      rt::create<vumble>(297, 513);  // makes its gauge and its body
      if (walls) walls();
    };
    w.enter("board");
    sq = rt::first<vumble>();
    ASSERT_NE(sq, nullptr);
    body = rt::first<vumble_stuff>();
    ASSERT_NE(body, nullptr);
    gauge = rt::first<dirn>();
    ASSERT_NE(gauge, nullptr);
    ctl = rt::first<control>();
    ASSERT_NE(ctl, nullptr);
  }
  // A drag of (dx, dy): press, move and release in three frames.
  void drag(double dx, double dy) { w.h->swipe(300, 800, 300 + dx, 800 + dy); }
};

TEST_F(Board, BeforeTheFirstReleaseTheAnchorStaysAtTheCentre) {
  w.run(3);
  // The anchor is measured inside the 54-wide square: 0 is the left or top edge, 27 the middle, 54
  // the right or bottom edge. back_x and back_y give the same point in room coordinates, here the
  // square's own centre (297, 513).
  EXPECT_EQ(body->anchor_x, 27);
  EXPECT_EQ(body->anchor_y, 27);
  EXPECT_EQ(body->back_x, 297);
  EXPECT_EQ(body->back_y, 513);
}

// One struck side. The drawn offset is the anchor less 27, so an anchor of 54 gives +27. The flash
// sits on the struck edge and the back glows on the opposite one, which is why their offsets have
// opposite signs.
struct SideCase {
  double direction;
  double ax, ay, bx, by;  // anchor, and where it is drawn relative to the square
  double glow_dx, glow_dy, glow_rot;
  double spark_dir, back_dx, back_dy, back_rot;
};

TEST_F(Board, SquashAnchorsOnEverySideWithOneFlashFiveSparksAndFiveBackGlows) {
  // Directions are in degrees with 90 pointing up. As y grows downward, up has anchor y 0 and down
  // has 54.
  const SideCase cases[] = {
      {0, 54, 27, 27, 0, 27, 0, -90, 0, -27, 0, 90},
      {180, 0, 27, -27, 0, -27, 0, 90, 180, 27, 0, -90},
      {90, 27, 0, 0, -27, 0, -27, 0, 90, 0, 27, 180},
      {270, 27, 54, 0, 27, 0, 27, 180, 270, 0, -27, 0},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.direction);
    // Entering again clears the effects of the case before and starts the scales at 1. The loop
    // uses sq and body, so those two are fetched again.
    w.enter("board");
    sq = rt::first<vumble>();
    ASSERT_NE(sq, nullptr);
    body = rt::first<vumble_stuff>();
    ASSERT_NE(body, nullptr);
    sq->direction = c.direction;
    // Left and right squash the x scale through can_x, up and down squash the y scale through
    // can_y; the other scale has to stay at 1.
    const bool horizontal = c.direction == 0 || c.direction == 180;
    (horizontal ? body->can_x : body->can_y) = 1;
    body->strike_glow = 1;
    w.run();
    EXPECT_EQ(body->anchor_x, c.ax);
    EXPECT_EQ(body->anchor_y, c.ay);
    EXPECT_EQ(body->back_x, 297 + c.bx);
    EXPECT_EQ(body->back_y, 513 + c.by);
    EXPECT_DOUBLE_EQ(horizontal ? body->image_xscale : body->image_yscale, 0.4);
    EXPECT_DOUBLE_EQ(horizontal ? body->image_yscale : body->image_xscale, 1);
    // One frame takes up the request: both flags are back at 0, so the squash cannot start over in
    // the next frame.
    EXPECT_EQ(body->can_x + body->can_y, 0);
    EXPECT_EQ(body->strike_glow, 0);
    ASSERT_EQ(rt::count<strike_glow>(), 1);
    const strike_glow* g = rt::first<strike_glow>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, 297 + c.glow_dx);
    EXPECT_EQ(g->y, 513 + c.glow_dy);
    EXPECT_EQ(g->image_angle, c.glow_rot);
    ASSERT_EQ(rt::count<strike_part>(), 5);
    rt::each<strike_part>([&](strike_part& p) {
      EXPECT_NEAR(p.motion_direction(), c.spark_dir, 1e-9);
      EXPECT_GE(p.speed(), 1);
      EXPECT_LE(p.speed(), 4);
      EXPECT_EQ(p.image_angle, c.glow_rot);
      // Just inside the struck edge, spread along it (it has moved once since).
      const double along = horizontal ? p.y - 513 : p.x - 297;
      // Half the square's side, with 4 to spare.
      EXPECT_LE(std::abs(along), 27 + 4);
    });
    ASSERT_EQ(rt::count<strike_back>(), 5);
    rt::each<strike_back>([&](strike_back& b) {
      EXPECT_EQ(b.x, 297 + c.back_dx);
      EXPECT_EQ(b.y, 513 + c.back_dy);
      EXPECT_EQ(b.image_angle, c.back_rot);
    });
    // Springs back to 1 over one second.
    w.run(60);
    EXPECT_DOUBLE_EQ(horizontal ? body->image_xscale : body->image_yscale, 1);
  }
}

TEST_F(Board, ElasticSpringBackOvershoots) {
  sq->direction = 0;
  body->can_x = 1;
  w.run();
  // Keeps the largest scale seen, because the overshoot comes midway and the spring has settled at
  // 1 by the end.
  double top = 0;
  for (int k = 0; k < 60; ++k) {
    w.run();
    top = std::max(top, body->image_xscale);
  }
  EXPECT_GT(top, 1.05);
}

TEST_F(Board, WallHitToTheRightSquashesAgainstTheRightEdgeWithOneFlash) {
  walls = [] { rt::create<wall_left>(54 * 8, 486); };  // lines the left face of column 8
  build();
  drag(40, 0);
  int frames = 0;
  // The cap of 20 frames turns a square that does not stop into a failed assertion instead of an
  // endless loop.
  while (sq->hore != 0 && frames < 20) {
    w.run();
    ++frames;
  }
  ASSERT_EQ(sq->hore, 0);
  // The wall face is at 54 * 8 = 432, so the centre has to rest at 432 - 27 = 405, with the right
  // edge flush against it.
  EXPECT_EQ(sq->x, 54 * 8 - 27);
  EXPECT_EQ(body->anchor_x, 54);
  EXPECT_EQ(body->back_x, sq->x + 27);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.4);
  // Here the test sets neither can_x nor strike_glow; the squash and the flash have to come from
  // the hit itself.
  ASSERT_EQ(rt::count<strike_glow>(), 1);
  EXPECT_EQ(existing<strike_glow>().x, sq->x + 27);
  EXPECT_EQ(existing<strike_glow>().image_angle, -90);
  EXPECT_EQ(rt::count<strike_part>(), 5);
  rt::each<strike_part>([](strike_part& p) { EXPECT_NEAR(p.motion_direction(), 0, 1e-9); });
  EXPECT_EQ(rt::count<strike_back>(), 5);
  rt::each<strike_back>([&](strike_back& b) { EXPECT_EQ(b.x, sq->x - 27); });
  w.run(60);
  EXPECT_DOUBLE_EQ(body->image_xscale, 1);
  // A refused swipe back into the wall squashes again, without a second flash.
  drag(40, 0);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.4);
  // The first flash lives 20 frames and more than 60 have passed, so a count of 0 means that no
  // new one was made.
  EXPECT_EQ(rt::count<strike_glow>(), 0);
}

TEST_F(Board, RefusedSwipeUpSquashesVerticallyWithoutAFlash) {
  walls = [] { rt::create<wall_down>(270, 486 - 22); };  // lines the top face of the cell
  build();
  drag(0, -40);
  // No move starts, yet the direction has turned upward; it decides the side on which the body
  // squashes.
  EXPECT_EQ(sq->vert, 0);
  EXPECT_EQ(sq->direction, 90);
  EXPECT_DOUBLE_EQ(body->image_yscale, 0.4);
  EXPECT_EQ(body->anchor_y, 0);
  EXPECT_EQ(body->back_y, 513 - 27);
  EXPECT_EQ(rt::count<strike_glow>(), 0);
}

TEST_F(Board, ReleaseThatStartsAMoveDoesNotSquash) {
  drag(40, 0);
  EXPECT_EQ(sq->hore, 25);
  // The drag starts a move, so no squash is requested, and the scale stays near 1 instead of
  // dropping to 0.4.
  EXPECT_EQ(body->can_x, 0);
  EXPECT_GT(body->image_xscale, 0.9);
  EXPECT_EQ(body->anchor_x, 54);  // anchored on the side it moves toward
}

TEST_F(Board, HeldPointerKeepsScaleOneThenSwellsTowardOnePointOne) {
  w.h->press(50, 50);
  for (int k = 0; k < 10; ++k) {
    w.run();
    EXPECT_DOUBLE_EQ(body->image_xscale, 1);
    EXPECT_DOUBLE_EQ(body->image_yscale, 1);
    EXPECT_EQ(body->anchor_x, 27);  // centred while held at rest
  }
  w.h->release(50, 50);  // a tap: refused, it squashes toward the right
  w.run();
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.4);
  EXPECT_EQ(body->anchor_x, 54);
  w.run(60);
  // The swell shows on y alone. The squash on release took over the x scale, which springs back to
  // 1, while the y scale carries on to 1.1.
  EXPECT_DOUBLE_EQ(body->image_yscale, 1.1);
  EXPECT_DOUBLE_EQ(body->image_xscale, 1);
}

TEST_F(Board, SquashWhileHeldIsAboutTheCentreLastsOneFrameAndKeepsTheFlashDue) {
  sq->direction = 0;
  w.h->press(50, 50);
  w.run();
  body->can_x = 1;
  // Asks for a flash during a held squash. It is not shown, but the request stays at 1 and is met
  // by the next squash after the release.
  body->strike_glow = 1;
  w.run();
  EXPECT_EQ(body->anchor_x, 27);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.4);
  EXPECT_EQ(rt::count<strike_glow>(), 0);
  EXPECT_EQ(body->strike_glow, 1);
  w.run();  // the held handler restarts the tweens from 1
  EXPECT_DOUBLE_EQ(body->image_xscale, 1);
  w.h->release(50, 50);
  w.run();
  body->can_x = 1;  // the next squash, on the side: it shows the flash
  w.run();
  EXPECT_EQ(rt::count<strike_glow>(), 1);
}

TEST_F(Board, HintDialogHoldsADueSquashUntilItCloses) {
  // While the dialog exists the body leaves can_x untouched, so the request outlasts five frames
  // and is taken up in the first frame after the dialog is gone.
  auto* dialog = rt::create<help_gui>(0, 0);
  sq->direction = 0;
  body->can_x = 1;
  w.run(5);
  EXPECT_EQ(body->can_x, 1);
  EXPECT_DOUBLE_EQ(body->image_xscale, 1);
  dialog->destroy();
  w.run();
  EXPECT_EQ(body->can_x, 0);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.4);
}

TEST_F(Board, ExitStretchReleasesTheSquareAtItsFirstOvershoot) {
  body->ending = 1;
  body->exit_stretch = 1;
  w.run();
  EXPECT_EQ(body->complete, 1);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0.7);
  EXPECT_DOUBLE_EQ(body->image_yscale, 1);
  ASSERT_EQ(rt::count<strike_glow>(), 1);
  EXPECT_EQ(existing<strike_glow>().y, 513 + 27);
  EXPECT_EQ(existing<strike_glow>().image_angle, 180);
  int frames = 1;
  double before = body->image_yscale;
  // Holds the scale from one frame earlier. Below 3 before and at least 3 now pins the release to
  // the very frame in which the stretch crosses 3.
  while (sq->flying == 0 && frames < 60) {
    before = body->image_yscale;
    w.run();
    ++frames;
  }
  EXPECT_EQ(sq->flying, 1);
  EXPECT_LT(before, 3);
  EXPECT_GE(body->image_yscale, 3);
  EXPECT_LT(frames, 15);  // early in the one-second stretch
  EXPECT_EQ(body->anchor_x, 27);
  EXPECT_EQ(rt::count<strike_glow>(), 1);  // one flash: the stretch starts only once
}

TEST_F(Board, ExitStretchShakesTheCamera) {
  body->exit_stretch = 1;
  w.run();
  // The full 20 can still be read at the end of this frame, before the camera's decay has reduced
  // it.
  EXPECT_EQ(ctl->shake, 20);
}

TEST_F(Board, PortalShrinkReachesATeleportableSizeLongBeforeItEndsAndTheRegrowReplacesIt) {
  body->ending = 1;
  body->portal_start = 1;
  w.run();
  EXPECT_EQ(body->portal_start, 0);
  EXPECT_DOUBLE_EQ(body->image_xscale, 2);
  EXPECT_EQ(ctl->shake, 20);
  int frames = 0;
  // Waits for a scale of 0.2 or less, starting from 2. The cap of 400 lies above the 300 frames of
  // the full five seconds, so a shrink that is too slow fails the check below.
  while (body->image_xscale > 0.2 && frames < 400) {
    w.run();
    ++frames;
  }
  EXPECT_LT(frames, 300);  // well within the five seconds
  // Asked for while the shrink is still running. If both went on, the shrink would keep pulling
  // the scale down and it would not settle at 1 within 60 frames.
  body->portal_end = 1;
  w.run();
  EXPECT_DOUBLE_EQ(body->image_xscale, 0);
  EXPECT_EQ(ctl->shake, 30);
  w.run(60);
  EXPECT_DOUBLE_EQ(body->image_xscale, 1);
  EXPECT_DOUBLE_EQ(body->image_yscale, 1);
}

TEST_F(Board, LaserDeathPopsOnceAndStopsEverythingElse) {
  sq->direction = 0;
  w.run();
  // Placed at (0, 0), away from the square, so the body reacts to the instance being there and not
  // to touching it.
  rt::create<laser_col>(0, 0);
  body->can_x = 1;
  w.run();
  EXPECT_EQ(body->scale_make, 1);
  EXPECT_DOUBLE_EQ(body->image_xscale, 0);
  EXPECT_EQ(body->anchor_x, 27);
  EXPECT_EQ(body->can_x, 1);  // the squash never runs
  // The veil restarts the room after 50 frames; by then the 1 s pop has all but reached 2.
  w.run(45);
  EXPECT_EQ(body->scale_make, 1);
  EXPECT_NEAR(body->image_xscale, 2, 0.05);
  EXPECT_NEAR(body->image_yscale, 2, 0.05);
}

// Board with its draws recorded. The recorder is attached after the room has been entered, so its
// list starts with the first frame that a test runs.
struct Drawn : Board {
  looktest::RecordingRenderer rec;
  void SetUp() override {
    Board::SetUp();
    w.h->set_renderer(&rec);
  }
  // Members of Drawn are destroyed before those of Board, so rec goes before the world does.
  // Detaching it here keeps the harness from holding a pointer to a dead recorder.
  void TearDown() override { w.h->set_renderer(nullptr); }
};

TEST_F(Drawn, PictureGlowAndEyeBeforeTheFirstPress) {
  w.run();
  auto pic = rec.of("vumble_stuff"), glow = rec.of("player_glow"), eye = rec.of("eye");
  ASSERT_EQ(pic.size(), 1u);
  ASSERT_EQ(glow.size(), 1u);
  ASSERT_EQ(eye.size(), 1u);
  EXPECT_EQ(pic[0].x, 297);
  EXPECT_EQ(pic[0].y, 513);
  EXPECT_EQ(glow[0].colour, rt::rgb(205, 255, 255));
  EXPECT_EQ(eye[0].colour, rt::c_black);
  EXPECT_EQ(eye[0].x, 297);
  // The eye moves 2.5 times the gauge's length: 1.5 * 2.5 = 3.75. The negative length turns the
  // offset round, from up to down.
  EXPECT_DOUBLE_EQ(eye[0].y, 513 + 3.75);  // the gauge is -1.5 long and points up
}

TEST_F(Drawn, PictureIsScaledAboutItsAnchor) {
  sq->direction = 0;
  body->can_x = 1;
  w.run();
  auto pic = rec.of("vumble_stuff");
  ASSERT_EQ(pic.size(), 1u);
  // Anchored on the right edge at x + 27, 0.4 wide: its centre is 0.4 x 27 left of that edge.
  EXPECT_DOUBLE_EQ(pic[0].x, 297 + 27 - 0.4 * 27);
  EXPECT_DOUBLE_EQ(pic[0].xs, 0.4);
}

TEST_F(Drawn, EyeFollowsTheGauge) {
  struct G { double angle, len, dx, dy; };
  // Angle -90 looks right, 90 left, 0 up and 180 down, at 2.5 times the length: 1.2 gives 3. A
  // length of 1 is the exception and leaves the eye centred.
  const G cases[] = {{-90, 2, 5, 0}, {90, 1.5, -3.75, 0}, {0, 2, 0, -5}, {180, 1.2, 0, 3}, {-90, 1, 0, 0}};
  for (const G& c : cases) {
    gauge->image_angle = c.angle;
    gauge->image_yscale = c.len;
    // Drops the draws of the frames before, so that the single eye found belongs to the frame just
    // run.
    rec.clear();
    w.run();
    auto eye = rec.of("eye");
    ASSERT_EQ(eye.size(), 1u);
    EXPECT_NEAR(eye[0].x, 297 + c.dx, 1e-9) << c.angle;
    EXPECT_NEAR(eye[0].y, 513 + c.dy, 1e-9) << c.angle;
  }
}

TEST_F(Drawn, LaserDeathEyeLooksRightAndGrows) {
  // A gauge at angle 0 would normally lift the eye by 5. During the laser death the eye has to be
  // 5 to the right instead, whatever the gauge says.
  gauge->image_angle = 0;
  gauge->image_yscale = 2;
  rt::create<laser_col>(0, 0);
  w.run(30);
  rec.clear();
  w.run();
  auto eye = rec.of("eye");
  ASSERT_EQ(eye.size(), 1u);
  EXPECT_DOUBLE_EQ(eye[0].x, 297 + 5);
  EXPECT_DOUBLE_EQ(eye[0].y, 513);
  EXPECT_DOUBLE_EQ(eye[0].xs, body->image_xscale + 0.5);
}

TEST_F(Drawn, NothingUnderTheLevelCompletePanel) {
  rt::create<level_complete>(0, 0);
  w.run();
  EXPECT_TRUE(rec.of("vumble_stuff").empty());
  EXPECT_TRUE(rec.of("eye").empty());
}

TEST(StrikeEffects, LifetimesAndGrowth) {
  World w({"r"});
  w.place["r"] = [] {
    rt::create<vumble>(200, 200);
    // This one call also makes the back glows, as the lookup of strike_back below shows.
    strike_glow::make(227, 200, -90);
  };
  w.enter("r");
  strike_glow* g = rt::first<strike_glow>();
  ASSERT_NE(g, nullptr);
  strike_back* b = rt::first<strike_back>();
  ASSERT_NE(b, nullptr);
  // The ids are kept because an instance may be gone later. Looking it up by id is valid then,
  // while reading through the old pointer is not.
  const int gid = g->id, bid = b->id;
  w.run(6);
  // The flash grows by 0.3 a step: 1.8 after six and 2.1 after seven. The seventh step also turns
  // it round and takes off 0.1, which leaves 2.0.
  EXPECT_NEAR(g->scale, 1.8, 1e-9);
  EXPECT_EQ(g->shrinking, 0);
  w.run();  // reaches 2.1 and turns in the same step
  EXPECT_EQ(g->shrinking, 1);
  EXPECT_NEAR(g->scale, 2.0, 1e-9);
  w.run(12);  // 19 steps
  EXPECT_TRUE(rt::world().find(gid));
  w.run();
  EXPECT_FALSE(rt::world().find(gid));  // 20 frames
  w.run(13);  // 33 steps
  ASSERT_TRUE(rt::world().find(bid));
  EXPECT_LT(b->image_yscale, 0);  // mirrored near its end
  w.run();
  EXPECT_FALSE(rt::world().find(bid));  // 34 frames
  w.run(21);  // 55 frames: even the largest spark (0.55) is gone
  EXPECT_EQ(rt::count<strike_part>(), 0);
}

TEST(StrikeEffects, SparksShrinkAtAHundredthAFrame) {
  World w({"r"});
  w.place["r"] = [] { rt::create<strike_part>(0, 0); };
  w.enter("r");
  strike_part* p = rt::first<strike_part>();
  ASSERT_NE(p, nullptr);
  const double s0 = p->scale;
  // The starting size is one of four values, so the rest of the test works from s0 and not from a
  // fixed number.
  EXPECT_TRUE(s0 == 0.5 || s0 == 0.55 || s0 == 0.3 || s0 == 0.4);
  EXPECT_DOUBLE_EQ(p->image_xscale, 0.2);
  w.run(10);
  EXPECT_NEAR(p->image_yscale, s0 - 0.1, 1e-9);
  const int id = p->id;
  // Stops one step short of the end. For 0.5 that is 50 - 11 = 39 more steps, 49 with the ten
  // already run; the 50th removes the spark. Rounding is needed because s0 * 100 may not be a
  // whole number in floating point.
  w.run(static_cast<int>(std::lround(s0 * 100)) - 11);
  EXPECT_TRUE(rt::world().find(id));
  w.run();
  EXPECT_FALSE(rt::world().find(id));
}

}  // namespace
