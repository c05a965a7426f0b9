// Laser emitters: the 300-frame cycle, the shared charge of a family, the particles.
#include <gtest/gtest.h>

#include "play/laser_beams.h"
#include "play/lasers.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "tests/existing.h"
#include "tests/portals_world.h"

using namespace portals_test;

namespace {

// Runs one frame at a time and notes the frames (counted from the room's entry) in which new
// beams appear.
struct ShotLog {
  std::vector<long> frames;
  int seen = 0;
  void note(long frame) {
    int now = rt::count<real_laser>();
    if (now > seen) frames.push_back(frame);
    seen = now;
  }
};

template <class T>
void one() {
  rt::create<T>(mid(5), mid(9));
}

}  // namespace

TEST(LaserCycle, FiresOncePerCycleThirtyFourStepsAfterTheNinthArrival) {
  // For many seeds: charging starts in the step after the frame whose arrivals brought the
  // count to 9, and the shot comes in the step in which the disc collapses, the 34th.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    World w([] { rt::create<laser>(mid(5), mid(9)); }, seed);
    w.enter();
    ShotLog shots;
    long ninth = 0;
    for (long f = 1; f <= 600; ++f) {
      w.run(1);
      if (f <= 200 && ninth == 0 && existing<laser>().count >= 9) ninth = f;
      shots.note(f);
    }
    ASSERT_EQ(shots.frames.size(), 2u) << "seed " << seed;
    EXPECT_EQ(shots.frames[0], ninth + 34) << "seed " << seed;
    // Five particles every ten frames from frame 10: nine can have arrived by the end of
    // frame 20 at the earliest, and a shot needs them by the emitter's step on frame 167.
    EXPECT_GE(shots.frames[0], 54) << "seed " << seed;
    EXPECT_LE(shots.frames[0], 200) << "seed " << seed;
    EXPECT_GE(shots.frames[1], 300 + 34) << "seed " << seed;
    EXPECT_LE(shots.frames[1], 500) << "seed " << seed;
  }
}

TEST(LaserCycle, TheNinthArrivalMustComeByTheStepOfFrame167) {
  // The count is set by hand after a frame's steps (as an arrival late in the frame would);
  // the emitter's next step sees it. Natural particles are cleared so only the set count acts.
  struct Case { long set_after_frame; bool fires; };
  for (Case c : {Case{165, true}, Case{166, true}, Case{167, false}, Case{180, false}}) {
    World w([] { rt::create<laser>(mid(5), mid(9)); });
    w.enter();
    ShotLog shots;
    for (long f = 1; f <= 299; ++f) {
      w.run(1);
      rt::destroy_all<part2>();
      laser* e = rt::first<laser>();
      ASSERT_NE(e, nullptr);
      if (f < 200) e->count = f >= c.set_after_frame ? 9 : 0;
      shots.note(f);
    }
    EXPECT_EQ(!shots.frames.empty(), c.fires) << "count set after frame " << c.set_after_frame;
    if (c.fires) {
      EXPECT_EQ(shots.frames[0], c.set_after_frame + 34);
    }
  }
}

TEST(LaserCycle, GlowFadesFromFrame200AndTheEmitterResets) {
  World w([] { rt::create<laser>(mid(5), mid(9)); });
  w.enter();
  laser* e = nullptr;
  for (long f = 1; f <= 239; ++f) {
    w.run(1);
    e = rt::first<laser>();
    ASSERT_NE(e, nullptr);
    if (f == 100) {
      ASSERT_EQ(e->charged, 1);
      ASSERT_EQ(e->may_fire, 0);
    }
  }
  EXPECT_NEAR(e->alpha, 2.04 - 0.05 * 40, 1e-9);
  EXPECT_EQ(e->charged, 1);
  EXPECT_NEAR(e->gradient_alpha, 0.5 - 0.005 * 40, 1e-9);
  EXPECT_EQ(e->count, 0);
  w.run(1);  // frame 240: the glow is gone
  EXPECT_LE(e->alpha, 0.0);
  EXPECT_EQ(e->charged, 0);
  EXPECT_EQ(e->may_fire, 1);
  EXPECT_DOUBLE_EQ(e->gradient_alpha, 0.5);
  EXPECT_DOUBLE_EQ(e->disc_scale, 1);
}

TEST(LaserCycle, NewCycleEveryThreeHundredFrames) {
  World w([] { rt::create<laser>(mid(5), mid(9)); });
  w.enter();
  w.run(300);
  laser* e = rt::first<laser>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->alarm[0], 1);  // runs out at the start of frame 301
  EXPECT_EQ(e->laser_time, 0);
  w.run(1);
  EXPECT_EQ(e->laser_trig, 0);
  EXPECT_EQ(e->laser_time, 199);
  EXPECT_EQ(e->gathering, 1);
  EXPECT_EQ(e->alarm[0], 300);
}

TEST(LaserFamily, EmittersOfOneKindChargeAtTheFirstAndFireTogether) {
  World w([] {
    rt::create<laser6>(mid(2), mid(4));
    rt::create<laser6>(mid(8), mid(14));
    rt::create<laser>(mid(2), mid(14));  // another family: charges by itself
  });
  w.enter();
  laser6* first = rt::nth<laser6>(0);
  ASSERT_NE(first, nullptr);
  int checked = 0;
  std::vector<long> fired_a, fired_b;
  for (long f = 1; f <= 200; ++f) {
    w.run(1);
    // Every particle of the family heads for the first emitter.
    rt::each<part7>([&](part7& p) {
      EXPECT_NEAR(p.motion_direction(), rt::point_direction(p.xprevious, p.yprevious, first->x, first->y), 1e-6);
      ++checked;
    });
    if (existing<laser6>(0).may_fire == 0 && fired_a.empty()) fired_a.push_back(f);
    if (existing<laser6>(1).may_fire == 0 && fired_b.empty()) fired_b.push_back(f);
    EXPECT_EQ(existing<laser6>(0).count, existing<laser6>(1).count);
  }
  EXPECT_GT(checked, 0);
  ASSERT_EQ(fired_a.size(), 1u);
  EXPECT_EQ(fired_a, fired_b);
  // Two emitters of two beams each; the other family's single beam is its own.
  int of_the_pair = 0;
  rt::each<real_laser>([&](real_laser& b) {
    bool at_first = b.x == mid(2) && b.y == mid(4), at_second = b.x == mid(8) && b.y == mid(14);
    if (at_first || at_second) ++of_the_pair;
  });
  EXPECT_EQ(of_the_pair, 4);
}

TEST(LaserFamily, BeamsOfEachKindInTheirOrder) {
  struct Case { void (*make)(); std::vector<double> dirs; };
  const Case cases[] = {
      {&one<laser>, {90}},       {&one<laser2>, {270}},     {&one<laser3>, {0}},       {&one<laser4>, {180}},
      {&one<laser5>, {90, 270}}, {&one<laser6>, {0, 180}},  {&one<laser7>, {0, 270}},  {&one<laser8>, {180, 270}},
      {&one<laser9>, {0, 90}},   {&one<laser10>, {0, 270}},
  };
  for (const Case& c : cases) {
    World w(c.make);
    w.enter();
    for (int f = 0; f < 200 && !rt::exists<real_laser>(); ++f) w.run(1);
    std::vector<double> dirs;
    rt::each<real_laser>([&](real_laser& b) { dirs.push_back(b.heading); });
    EXPECT_EQ(dirs, c.dirs);
  }
}

TEST(LaserParticles, ArrivalCountsForEveryEmitterOfTheKindAndPulsesTheDot) {
  World w([] {
    rt::create<laser2>(mid(2), mid(4));
    rt::create<laser2>(mid(8), mid(4));
  });
  w.enter();
  w.run(1);
  rt::destroy_all<part3>();
  // A particle made over the first emitter is taken in its first step, which runs in the frame
  // it was made.
  rt::create<part3>(mid(2), mid(4));
  w.run(1);
  EXPECT_EQ(rt::count<part3>(), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(existing<laser2>(i).count, 1);
    EXPECT_DOUBLE_EQ(existing<laser2>(i).circle_scale, 1.3);
  }
  w.run(4);
  EXPECT_NEAR(existing<laser2>().circle_scale, 0.98, 1e-9);
}

TEST(LaserParticles, ParticlesOfAnotherFamilyDoNotCount) {
  World w([] { rt::create<laser2>(mid(2), mid(4)); });
  w.enter();
  w.run(1);
  rt::destroy_all<part3>();
  rt::create<part2>(mid(2), mid(4));  // its family has no emitter here
  w.run(1);
  EXPECT_EQ(existing<laser2>().count, 0);
  EXPECT_EQ(rt::count<part2>(), 0);  // nowhere to go: it is gone
}

TEST(LaserParticles, ParticleCountStaysBoundedWhenTheMasksCanNeverMeet) {
  // An emitter whose mask lies far from its centre: no particle can touch it. The particles
  // still arrive when they reach its centre, so they do not pile up, and it still charges.
  static int far_mask = -1;
  World w([] {
    if (far_mask < 0) {
      rt::SpriteInfo s;
      s.name = "test_far_mask";
      s.width = 10;
      s.height = 10;
      s.xorigin = -2000;
      s.yorigin = -2000;
      far_mask = rt::sprite_add(s);
    }
    rt::create<laser>(mid(5), mid(9))->mask_index = far_mask;
  });
  w.enter();
  int most = 0, shots = 0;
  bool had = false;
  for (int f = 1; f <= 3000; ++f) {
    w.run(1);
    most = std::max(most, rt::count<part2>());
    bool has = rt::exists<real_laser>();
    if (has && !had) ++shots;
    had = has;
  }
  EXPECT_LE(most, 30);
  EXPECT_EQ(shots, 10);
}

TEST(LaserSquare, NoParticlesAndNoShotOnceTheSquareFliesOff) {
  World w([] {
    rt::create<vumble>(mid(1), mid(1));
    rt::create<laser3>(mid(5), mid(9));
  });
  w.enter();
  existing<vumble>().flying = 1;
  laser3* e = rt::first<laser3>();
  ASSERT_NE(e, nullptr);
  for (int f = 1; f <= 150; ++f) {
    w.run(1);
    e->count = 9;  // a full charge all the same
  }
  EXPECT_EQ(rt::count<part4>(), 0);
  EXPECT_FALSE(rt::exists<real_laser>());
  EXPECT_EQ(e->charged, 1);  // the glows still rise
  EXPECT_GT(e->alpha, 2.0);
}

TEST(LaserDeveloperKeys, SpaceOpensAFreshWindowForLaser8AndLaser9Only) {
  World w([] {
    rt::create<laser8>(mid(2), mid(4));
    rt::create<laser9>(mid(4), mid(4));
    rt::create<laser>(mid(6), mid(4));
  });
  w.enter();
  w.run(250);  // every window closed
  w.h->key(rt::key::space);
  w.run(1);
  EXPECT_EQ(existing<laser8>().laser_time, 199);
  EXPECT_EQ(existing<laser9>().laser_time, 199);
  EXPECT_EQ(existing<laser>().laser_time, 0);
  EXPECT_EQ(existing<laser8>().alarm[0], 300 - 250);  // the alarm keeps its time
}

TEST(Contain, OnlyShowsItsPicture) {
  World w([] { rt::create<contain>(mid(3), mid(3)); });
  w.enter();
  w.run(400);
  EXPECT_EQ(rt::count<contain>(), 1);
  EXPECT_EQ(rt::world().instances().size(), 1u);
}

TEST(LaserDeveloperKeys, EnterRestartsTheGameFromLaser8Only) {
  for (bool with_laser8 : {false, true}) {
    World w([with_laser8] {
      rt::create<laser9>(mid(4), mid(4));
      if (with_laser8) rt::create<laser8>(mid(2), mid(4));
    });
    w.enter();
    w.run(5);
    w.h->key(rt::key::enter);
    w.run(1);
    EXPECT_EQ(w.builds, with_laser8 ? 2 : 1);
  }
}
