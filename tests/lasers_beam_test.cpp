// Laser beams: the probe that stops at the first wall, the beam's life, the kill test, the
// death veil and the room restart.
#include <gtest/gtest.h>

#include "play/laser_beams.h"
#include "play/lasers.h"
#include "play/move_block.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "tests/existing.h"
#include "tests/portals_world.h"

using namespace portals_test;

namespace {

// The emitter's cell in these boards.
constexpr int kC = 5, kR = 9;

real_laser* beam_at(double x, double y, double heading) {
  real_laser* b = rt::create<real_laser>(x, y);
  b->heading = heading;
  return b;
}

// The far end of a beam as it stands.
std::pair<double, double> beam_end(const real_laser& b) {
  return {b.x + rt::lengthdir_x(b.length(), b.heading), b.y + rt::lengthdir_y(b.length(), b.heading)};
}

}  // namespace

TEST(LaserBeam, StopsAtTheFirstSolidPieceAhead) {
  // A solid block two, four or six cells away (and a second one further on); the beam ends
  // 12 px inside the nearer one's face and stays there.
  struct Case { double heading; int bc, br; double end_x, end_y; };
  const Case cases[] = {
      {0, kC + 5, kR, 54.0 * (kC + 5) + 12, mid(kR)},
      {180, kC - 4, kR, 54.0 * (kC - 3) - 12, mid(kR)},
      {90, kC, kR - 6, mid(kC), 54.0 * (kR - 5) - 12},
      {270, kC, kR + 2, mid(kC), 54.0 * (kR + 2) + 12},
  };
  for (const Case& c : cases) {
    World w([&] {
      rt::create<move_block>(mid(c.bc), mid(c.br));
      // a second block further on in the same direction
      rt::create<move_block>(mid(c.bc) + rt::lengthdir_x(108, c.heading), mid(c.br) + rt::lengthdir_y(108, c.heading));
    });
    w.enter();
    real_laser* b = beam_at(mid(kC), mid(kR), c.heading);
    w.run(20);
    auto [ex, ey] = beam_end(*b);
    EXPECT_NEAR(ex, c.end_x, 1e-9) << "heading " << c.heading;
    EXPECT_NEAR(ey, c.end_y, 1e-9) << "heading " << c.heading;
    double len = b->length();
    w.run(100);
    EXPECT_DOUBLE_EQ(b->length(), len) << "heading " << c.heading;
  }
}

TEST(LaserBeam, WithoutAWallGrowsThirtyPixelsAFrameAndEndsOnStep209WithItsProbe) {
  World w;
  w.enter();
  real_laser* b = beam_at(mid(kC), mid(kR), 90);
  w.run(1);
  EXPECT_DOUBLE_EQ(b->length(), 57);
  EXPECT_EQ(rt::count<laser_dirn>(), 1);
  w.run(9);
  EXPECT_DOUBLE_EQ(b->length(), 57 + 30 * 9);
  w.run(149);  // step 159: full strength
  EXPECT_DOUBLE_EQ(b->image_alpha, 1);
  w.run(1);
  EXPECT_NEAR(b->image_alpha, 0.98, 1e-9);
  w.run(48);  // step 208
  EXPECT_TRUE(b->alive());
  w.run(1);
  EXPECT_EQ(rt::count<real_laser>(), 0);
  EXPECT_EQ(rt::count<laser_dirn>(), 0);
}

TEST(LaserBeam, EachBeamTakesOnlyItsOwnProbe) {
  World w;
  w.enter();
  beam_at(mid(kC), mid(kR), 0);
  w.run(10);
  real_laser* later = beam_at(mid(kC), mid(kR), 270);
  w.run(199);  // the first beam's step 209
  ASSERT_EQ(rt::count<real_laser>(), 1);
  ASSERT_EQ(rt::count<laser_dirn>(), 1);
  double len = later->length();
  w.run(1);
  EXPECT_DOUBLE_EQ(later->length(), len + 30);
  w.run(9);
  EXPECT_EQ(rt::count<laser_dirn>(), 0);
}

TEST(LaserBeam, KillsThroughStep193AndNoLongerFromStep194) {
  // The square steps into the beam just before the beam's step n.
  for (int n : {1, 159, 193, 194, 208}) {
    World w([] { rt::create<vumble>(mid(0), mid(0)); });
    w.enter();
    beam_at(mid(kC), mid(kR), 0);
    w.run(n - 1);
    vumble* v = rt::first<vumble>();
    ASSERT_NE(v, nullptr);
    v->x = mid(kC + 1);
    v->y = mid(kR);
    w.run(1);
    EXPECT_EQ(rt::exists<laser_col>(), n <= 193) << "step " << n;
  }
}

TEST(LaserBeam, HitStopsTheSquareAndTheVeilRestartsTheRoomAfterFiftySteps) {
  World w([] {
    rt::create<vumble>(mid(kC), mid(kR - 4));
    rt::create<laser>(mid(kC), mid(kR));  // fires up
  });
  w.enter();
  vumble* v = rt::first<vumble>();
  ASSERT_NE(v, nullptr);
  long hit = 0;
  for (long f = 1; f <= 200 && !hit; ++f) {
    v->x = mid(kC);
    v->hore = 25;  // as if sliding: the beam stops it
    w.run(1);
    if (rt::exists<laser_col>()) hit = f;
  }
  ASSERT_GT(hit, 0);
  EXPECT_EQ(v->hore, 0);
  EXPECT_EQ(v->vert, 0);
  laser_col* veil = rt::first<laser_col>();
  ASSERT_NE(veil, nullptr);
  EXPECT_NEAR(veil->alpha, 0.02, 1e-12);  // made during the beam's step, it steps in that frame
  w.run(48);
  EXPECT_NEAR(veil->alpha, 0.98, 1e-9);
  EXPECT_EQ(w.builds, 1);
  EXPECT_EQ(rt::count<laser_col>(), 1);  // the beams met the square again and again: one veil
  w.run(1);
  EXPECT_EQ(w.builds, 2);
  EXPECT_FALSE(rt::exists<laser_col>());
  EXPECT_FALSE(rt::exists<real_laser>());
  EXPECT_EQ(existing<laser>().laser_trig, 1);  // a fresh cycle
}

TEST(LaserBeam, TwoBeamsOnTheSquareInOneFrameMakeOneVeil) {
  World w([] { rt::create<vumble>(mid(kC), mid(kR)); });
  w.enter();
  beam_at(mid(kC - 1), mid(kR), 0);
  beam_at(mid(kC), mid(kR + 1), 90);
  w.run(1);
  EXPECT_EQ(rt::count<laser_col>(), 1);
  w.run(10);
  EXPECT_EQ(rt::count<laser_col>(), 1);
}

TEST(LaserBeam, SquareInFlightIsNotHarmed) {
  World w([] { rt::create<vumble>(mid(kC), mid(kR - 2)); });
  w.enter();
  existing<vumble>().flying = 1;
  beam_at(mid(kC), mid(kR), 90);
  w.run(30);
  EXPECT_FALSE(rt::exists<laser_col>());
}

TEST(LaserBeam, BeamIsAtMost24PixelsAcrossAndMissesTheNeighbouringRows) {
  World w([] { rt::create<vumble>(mid(kC + 3), mid(kR + 1)); });  // the row below the beam
  w.enter();
  real_laser* b = beam_at(mid(kC), mid(kR), 0);
  for (int f = 0; f < 150; ++f) {
    w.run(1);
    auto box = b->bbox();
    EXPECT_LE(box[3] - box[1], 24.0 + 1e-9);
  }
  EXPECT_FALSE(rt::exists<laser_col>());
}

TEST(LaserVeil, CoversTheWholeGuiLayer) {
  World w;
  w.enter();
  const rt::SpriteInfo* s = rt::sprite_get(rt::spr("line_sprite"));
  ASSERT_NE(s, nullptr);
  double cx = rt::room_width() / 2.0, top = -50;
  double left = cx - s->xorigin * 28, right = left + s->width * 28;
  double y0 = top - s->yorigin * 42, y1 = y0 + s->height * 42;
  // the GUI layer is 576 wide; the tallest view the game sets is 1152
  EXPECT_LE(left, 0);
  EXPECT_GE(right, 576);
  EXPECT_LE(y0, 0);
  EXPECT_GE(y1, 1152);
}

TEST(LaserBeam, ProbeBornInsideASolidPieceStaysAndTheBeamKeepsItsFirstLength) {
  World w([] { rt::create<move_block>(mid(kC + 1), mid(kR)); });  // the very next cell
  w.enter();
  real_laser* b = beam_at(mid(kC), mid(kR), 0);
  for (int f = 0; f < 100; ++f) {
    w.run(1);
    EXPECT_DOUBLE_EQ(b->length(), 57);
  }
}
