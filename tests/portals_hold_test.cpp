// Portals: the hold, the teleport and its timing, the single-use pair, the goal and the laser
// death, a portal without a partner, and the effects' lifetimes.
#include <gtest/gtest.h>

#include "flow/hints.h"
#include "play/body.h"
#include "play/goal.h"
#include "play/laser_beams.h"
#include "play/move_block.h"
#include "play/portals.h"
#include "play/square.h"
#include "play/trail.h"
#include "tests/existing.h"
#include "tests/portals_world.h"

using namespace portals_test;

namespace {

constexpr int kRow = 5;

// The square at rest in cell (c, kRow) with its gauge and body, and a goal far away.
std::function<void()> board(int square_col, std::function<void()> pieces) {
  return [=] {
    rt::create<vumble>(mid(square_col), mid(kRow));
    rt::create<reach>(mid(1), mid(15));
    if (pieces) pieces();
  };
}

vumble& square() { return existing<vumble>(); }
vumble_stuff& body() { return existing<vumble_stuff>(); }

// Slides the square along its row until `until` holds (at most `frames` frames); returns the
// frames run.
int run_until(World& w, const std::function<bool()>& until, int frames = 400) {
  for (int f = 1; f <= frames; ++f) {
    w.run(1);
    if (until()) return f;
  }
  return -1;
}

}  // namespace

TEST(PortalTeleport, HoldThenArrivalAtRestOnThePartner) {
  World w(board(1, [] {
    rt::create<portal2>(mid(4), mid(kRow));
    rt::create<portal2>(mid(9), mid(kRow + 4));
  }));
  w.enter();
  portal2* a = rt::nth<portal2>(0);
  portal2* b = rt::nth<portal2>(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  square().hore = 25;
  int entry = run_until(w, [] { return rt::exists<portal_begin>(); });
  ASSERT_GT(entry, 0);
  // Entry step: burst and flash at the portal, shrink asked for, square held on its centre.
  EXPECT_EQ(rt::count<portal_begin>(), 1);
  EXPECT_EQ(rt::count<portal_after>(), 1);
  EXPECT_EQ(existing<portal_begin>().x, a->x);
  EXPECT_EQ(square().x, a->x);
  EXPECT_EQ(square().y, a->y);
  EXPECT_EQ(square().hore, 0);
  EXPECT_EQ(square().movement, 0);
  EXPECT_EQ(body().ending, 1);
  EXPECT_EQ(square().move_count, 0);

  // Held until the first step in which the body's x scale is 0.2 or less.
  int held = 0;
  double last_scale = 2;
  while (square().x == a->x && held < 100) {
    EXPECT_EQ(square().movement, 0);
    last_scale = body().image_xscale;
    w.run(1);
    ++held;
  }
  EXPECT_GT(last_scale, 0.2);
  EXPECT_LE(body().image_xscale, 0.2);
  // The elastic shrink from 2 reaches 0.2 about a third of a second in, well inside the
  // entry burst's 39 frames.
  EXPECT_GE(held, 15);
  EXPECT_LE(held, 25);

  // Arrival: at rest on the partner's centre, burst and flash there, regrow asked for.
  EXPECT_EQ(square().x, b->x);
  EXPECT_EQ(square().y, b->y);
  EXPECT_EQ(square().hore, 0);
  EXPECT_EQ(square().vert, 0);
  EXPECT_EQ(square().movement, 1);
  EXPECT_EQ(square().portal, 1);
  EXPECT_EQ(square().move_count, 1);
  EXPECT_EQ(body().ending, 0);
  EXPECT_EQ(rt::count<portal_begin>(), 2);
  EXPECT_EQ(b->arrived, 1);
  EXPECT_EQ(a->arrived, 0);
  EXPECT_EQ(rt::count<portal2>(), 2);  // reusable pair
  // The partner does not hold it.
  w.run(30);
  EXPECT_EQ(square().x, b->x);
  EXPECT_EQ(square().movement, 1);
  EXPECT_EQ(square().move_count, 1);
}

TEST(PortalTeleport, ArrivedSquareCrossesThePairWithoutBeingSentBack) {
  World w(board(1, [] {
    rt::create<portal3>(mid(4), mid(kRow));
    rt::create<portal3>(mid(8), mid(kRow));
  }));
  w.enter();
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return square().portal == 1; }), 0);
  ASSERT_EQ(square().x, mid(8));
  w.run(45);  // every burst gone
  ASSERT_FALSE(rt::exists<portal_begin>());
  // Slide back left across the first portal: no hold, but its burst and the shrink come.
  square().hore = -25;
  bool burst = false;
  double x_before = square().x;
  for (int f = 0; f < 12; ++f) {
    w.run(1);
    EXPECT_LT(square().x, x_before);
    x_before = square().x;
    burst = burst || rt::exists<portal_begin>();
  }
  EXPECT_TRUE(burst);
  EXPECT_EQ(square().move_count, 1);
  EXPECT_EQ(body().ending, 0);
}

TEST(PortalTeleport, SquareStoppedOnAPortalIsTakenAgain) {
  // A contact stop clears `portal`; the portal under the square then holds it again.
  World w(board(1, [] {
    rt::create<portal4>(mid(4), mid(kRow));
    rt::create<portal4>(mid(8), mid(kRow));
  }));
  w.enter();
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return square().portal == 1; }), 0);
  w.run(45);
  square().portal = 0;  // as a stop at a wall beside the exit portal would
  ASSERT_GT(run_until(w, [] { return square().move_count == 2; }), 0);
  EXPECT_EQ(square().x, mid(4));
  EXPECT_EQ(square().portal, 1);
}

TEST(PortalTeleport, BurstGoneBeforeTheShrinkMakesANewBurstAndTheTeleportFollowsTheShrink) {
  World w(board(1, [] {
    rt::create<portal5>(mid(4), mid(kRow));
    rt::create<portal5>(mid(8), mid(kRow));
  }));
  w.enter();
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return rt::exists<portal_begin>(); }), 0);
  // A hint dialog opens in the frame of the entry: the body puts the shrink off.
  help_gui* dialog = rt::create<help_gui>(0, 0);
  w.run(37);  // the burst took its first step in the frame it was made
  EXPECT_TRUE(rt::exists<portal_begin>());
  EXPECT_EQ(body().portal_start, 1);
  EXPECT_DOUBLE_EQ(body().image_xscale, 1);
  w.run(1);  // the entry burst ends in its 39th step
  EXPECT_FALSE(rt::exists<portal_begin>());
  w.run(1);  // the next step of the hold makes a new burst and flash
  EXPECT_EQ(rt::count<portal_begin>(), 1);
  EXPECT_EQ(rt::count<portal_after>(), 1);
  EXPECT_EQ(square().x, mid(4));
  EXPECT_EQ(square().move_count, 0);
  // The dialog closes: the shrink runs, and the teleport comes with it.
  dialog->destroy();
  int frames = run_until(w, [] { return square().portal == 1; }, 60);
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 25);
  EXPECT_EQ(square().x, mid(8));
}

TEST(PortalSingleUse, VanishesAfterItsTeleportAndEndsTheTrail) {
  World w(board(1, [] {
    rt::create<portal>(mid(4), mid(kRow));
    rt::create<portal>(mid(8), mid(kRow));
  }));
  w.enter();
  square().trig_vumble_back = 1;
  rt::create<vumble_back2>(mid(0), mid(kRow));
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return rt::exists<portal_begin>(); }), 0);
  EXPECT_EQ(square().trig_vumble_back, 0);
  EXPECT_FALSE(rt::exists<vumble_back2>());
  // a tail block made while the square is on the portal goes again at once
  square().trig_vumble_back = 1;
  rt::create<vumble_back2>(mid(3), mid(kRow));
  w.run(1);
  EXPECT_FALSE(rt::exists<vumble_back2>());
  EXPECT_EQ(square().trig_vumble_back, 0);
  ASSERT_GT(run_until(w, [] { return square().portal == 1; }), 0);
  EXPECT_EQ(square().x, mid(8));
  EXPECT_EQ(square().move_count, 1);
  w.run(1);
  EXPECT_EQ(rt::count<portal>(), 0);
  EXPECT_EQ(rt::count<portal_parent>(), 0);
}

TEST(PortalGoal, OnlyTheSingleUsePairActsOnceTheGoalIsEntered) {
  struct Case { bool single; bool acts; };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    World w(board(1, [c] {
      if (c.single) {
        rt::create<portal>(mid(4), mid(kRow));
        rt::create<portal>(mid(8), mid(kRow));
      } else {
        rt::create<portal7>(mid(4), mid(kRow));
        rt::create<portal7>(mid(8), mid(kRow));
      }
    }));
    w.enter();
    existing<reach>().entered = 1;
    square().hore = 25;
    w.run(6);
    EXPECT_EQ(rt::exists<portal_begin>(), c.acts) << (c.single ? "portal" : "portal7");
    EXPECT_EQ(square().hore == 0, c.acts);
  }
}

TEST(PortalLaserDeath, NoPortalReactsWhileTheVeilExists) {
  World w(board(1, [] {
    rt::create<portal>(mid(4), mid(kRow));
    rt::create<portal>(mid(8), mid(kRow));
    rt::create<portal2>(mid(4), mid(kRow + 2));
    rt::create<portal2>(mid(8), mid(kRow + 2));
  }));
  w.enter();
  rt::create<laser_col>(0, 0);
  square().trig_vumble_back = 1;
  rt::create<vumble_back2>(mid(3), mid(kRow));
  square().hore = 25;
  w.run(8);
  EXPECT_FALSE(rt::exists<portal_begin>());
  EXPECT_EQ(square().trig_vumble_back, 1);
  EXPECT_NE(square().hore, 0);
  EXPECT_EQ(body().portal_start, 0);
  EXPECT_EQ(body().ending, 0);
}

TEST(PortalUnpaired, StopsTheSquareAtRestOnItsCentreAndLetsItGo) {
  // A damaged level: one portal6 alone, and a proper pair further on.
  World w(board(1, [] {
    rt::create<portal6>(mid(4), mid(kRow));
    rt::create<portal2>(mid(7), mid(kRow));
    rt::create<portal2>(mid(9), mid(kRow + 4));
  }));
  w.enter();
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return square().hore == 0; }, 20), 0);
  EXPECT_EQ(square().x, mid(4));
  EXPECT_EQ(square().y, mid(kRow));
  EXPECT_FALSE(rt::exists<portal_begin>());
  EXPECT_EQ(body().ending, 0);
  EXPECT_EQ(body().portal_start, 0);
  EXPECT_EQ(square().portal, 0);
  w.run(1);
  EXPECT_EQ(square().movement, 1);
  w.run(100);
  EXPECT_EQ(square().x, mid(4));
  EXPECT_EQ(square().move_count, 0);
  EXPECT_EQ(square().movement, 1);
  // The next move leaves it, and the pair ahead takes the square as from any plain cell.
  square().hore = 25;
  ASSERT_GT(run_until(w, [] { return square().move_count == 1; }, 60), 0);
  EXPECT_EQ(square().x, mid(9));
}

TEST(PortalLooks, HueBouncesBetween0And255AndTheMaskTurns) {
  World w(board(1, [] { rt::create<portal2>(mid(9), mid(12)); }));
  w.enter();
  portal2* p = rt::first<portal2>();
  ASSERT_NE(p, nullptr);
  w.run(255);
  EXPECT_EQ(p->color, 255);
  EXPECT_EQ(p->hue_falling, 1);
  w.run(1);
  EXPECT_EQ(p->color, 254);
  w.run(254);
  EXPECT_EQ(p->color, 0);
  EXPECT_EQ(p->hue_falling, 0);
  EXPECT_DOUBLE_EQ(p->angle, 2.0 * 510);
  EXPECT_DOUBLE_EQ(p->image_angle, -2.0 * 510);
  EXPECT_GE(p->alpha, 0.2);
  EXPECT_LE(p->alpha, 1.0);
}

TEST(PortalEffects, LifetimesInFrames) {
  struct Case { const char* what; std::function<void()> make; std::function<int()> count; int frames; };
  const Case cases[] = {
      {"portal_begin", [] { rt::create<portal_begin>(100, 100); }, [] { return rt::count<portal_begin>(); }, 39},
      {"portal_after", [] { rt::create<portal_after>(100, 100); }, [] { return rt::count<portal_after>(); }, 17},
      {"port_glow", [] { rt::create<port_glow>(100, 100); }, [] { return rt::count<port_glow>(); }, 50},
  };
  for (const Case& c : cases) {
    World w(c.make);
    w.enter();
    w.run(c.frames - 1);
    EXPECT_EQ(c.count(), 1) << c.what;
    w.run(1);
    EXPECT_EQ(c.count(), 0) << c.what;
  }
}

TEST(PortalEffects, GlowThrowsFifteenStreaksThatFlyUpAndFade) {
  World w([] { rt::create<port_glow>(300, 600); });
  w.enter();
  ASSERT_EQ(rt::count<port_part>(), 15);
  rt::each<port_part>([](port_part& p) {
    EXPECT_GE(p.x, 280);
    EXPECT_LE(p.x, 320);
    EXPECT_GE(p.y, 590);
    EXPECT_LE(p.y, 610);
    double v = p.speed();
    EXPECT_TRUE(std::abs(v - 6) < 1e-9 || std::abs(v - 9) < 1e-9 || std::abs(v - 12) < 1e-9) << v;
    EXPECT_GE(p.motion_direction(), 80 - 1e-9);
    EXPECT_LE(p.motion_direction(), 110 + 1e-9);
  });
  w.run(40);  // y scale 0.4: the fade starts
  port_part* p = rt::first<port_part>();
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->yscale, 0.4, 1e-9);
  EXPECT_NEAR(p->alpha, 0.94, 1e-9);
  w.run(4);
  EXPECT_NEAR(p->yscale, 0.0, 1e-9);
  EXPECT_NEAR(p->part_y, 0.7, 1e-9);
  w.run(6);
  EXPECT_EQ(rt::count<port_part>(), 15);
  w.run(1);  // part_y reaches 0
  EXPECT_EQ(rt::count<port_part>(), 0);
}

TEST(MoveBlock, LightsUpOnceTheGoalIsEntered) {
  World w([] {
    rt::create<reach>(mid(1), mid(1));
    rt::create<move_block>(mid(4), mid(4));
  });
  w.enter();
  move_block* m = rt::first<move_block>();
  ASSERT_NE(m, nullptr);
  w.run(10);
  EXPECT_EQ(m->alpha, 0);
  EXPECT_EQ(m->glow_colour, rt::rgb(200, 200, 200));
  existing<reach>().entered = 1;
  w.run(19);
  EXPECT_NEAR(m->alpha, 0.38, 1e-9);
  w.run(1);
  EXPECT_NEAR(m->alpha, 0.4, 1e-9);
  w.run(10);
  EXPECT_NEAR(m->alpha, 0.4, 1e-9);
  EXPECT_EQ(m->glow_colour, rt::rgb(255, 236, 161));
  EXPECT_EQ(m->eye_colour, rt::c_black);
  EXPECT_EQ(m->back_colour, rt::c_white);
}
