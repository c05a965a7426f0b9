/*
 * Steps a small game frame by frame and checks the values that tweens write into the fields of
 * their targets. The tests that need frames build a TweenWorld, create recorder instances in its
 * first room, start tweens through rt::tweens() and let the harness run, at 60 frames a second, so
 * a duration in seconds times 60 gives the frame count. The easing curves and the rule for long
 * frames are checked by direct calls, without a game.
 */
#include <gtest/gtest.h>

#include "runtime/harness.h"
#include "tests/runtime_test_kinds.h"
#include "tests/tween_samples.h"

using namespace testkinds;

namespace {
// Starts in t1, so instances can be created straight after construction. The room t2 is there only
// as the target of a room change.
struct TweenWorld {
  rt::Harness h{[](rt::Game& g) {
    register_test_sprites();
    rt::Room r;
    r.name = "t1";
    g.rooms().add(r);
    rt::Room r2;
    r2.name = "t2";
    g.rooms().add(r2);
  }};
  TweenWorld() { h.enter("t1"); }
};
}  // namespace

TEST(Tweens, EaseCurvesStartAtZeroAndEndAtOne) {
  for (rt::Ease e : {rt::Ease::cubic_out, rt::Ease::elastic_out, rt::Ease::back_in, rt::Ease::back_out, rt::Ease::back_in_out}) {
    EXPECT_NEAR(rt::ease(e, 0), 0, 1e-12);
    EXPECT_NEAR(rt::ease(e, 1), 1, 1e-12);
  }
  EXPECT_LT(rt::ease(rt::Ease::back_in, 0.2), 0);     // backs off first
  EXPECT_GT(rt::ease(rt::Ease::back_out, 0.8), 1);    // overshoots
  EXPECT_GT(rt::ease(rt::Ease::elastic_out, 0.1), 1); // springs past
  // 1 - (1 - 0.5)^3 = 0.875.
  EXPECT_NEAR(rt::ease(rt::Ease::cubic_out, 0.5), 0.875, 1e-12);
}

TEST(Tweens, StartValueAtOnceExactDestinationAtTheEnd) {
  TweenWorld w;
  auto* r = rt::create<recorder>(0, 0);
  r->visible = false;
  auto& tw = rt::tweens();
  int id = tw.make(r, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 2, 1, 0.5);
  EXPECT_DOUBLE_EQ(r->image_xscale, 1);  // made, not started
  tw.play(id);
  EXPECT_DOUBLE_EQ(r->image_xscale, 2);
  // 29 frames are about 0.483 s, just short of the 0.5 s duration.
  w.h.run(29);
  EXPECT_TRUE(tw.playing(id));
  w.h.run(1);  // 30 frames of 1/60 s
  EXPECT_FALSE(tw.playing(id));
  EXPECT_DOUBLE_EQ(r->image_xscale, 1);
  tw.play(id);  // a made tween can be restarted
  EXPECT_DOUBLE_EQ(r->image_xscale, 2);
}

TEST(Tweens, NewestOnAPropertyWins) {
  TweenWorld w;
  auto* r = rt::create<recorder>(0, 0);
  r->visible = false;
  auto& tw = rt::tweens();
  // Both start at once on the same property: this one lasts 60 frames, the next one 15.
  tw.fire(r, rt::TweenProp::y, rt::Ease::cubic_out, rt::TweenMode::once, 0, 100, 1);
  tw.fire(r, rt::TweenProp::y, rt::Ease::cubic_out, rt::TweenMode::once, 500, 600, 0.25);
  w.h.run(3);
  EXPECT_GT(r->y, 500);
  // 3 + 12 = 15 frames, the full length of the newer tween.
  w.h.run(12);
  EXPECT_DOUBLE_EQ(r->y, 600);  // the newest ends exactly at its destination
  // Frame 16 of the older tween's 60, where its curve stands at about 60.6.
  w.h.run(1);
  EXPECT_LT(r->y, 100);  // the older one keeps running and decides the value again
  w.h.run(60);
  EXPECT_DOUBLE_EQ(r->y, 100);
}

TEST(Tweens, DestroyedRoomEndedAndDeactivatedTargets) {
  TweenWorld w;
  auto* dies = rt::create<recorder>(0, 0);
  auto* keeper = rt::create<recorder>(0, 0);
  // A persistent instance outlives the room change below, and its tween with it.
  keeper->persistent = true;
  auto* frozen = rt::create<recorder>(0, 0);
  for (auto* r : {dies, keeper, frozen}) r->visible = false;
  auto& tw = rt::tweens();
  tw.fire(dies, rt::TweenProp::x, rt::Ease::cubic_out, rt::TweenMode::once, 0, 10, 1);
  int kept = tw.fire(keeper, rt::TweenProp::x, rt::Ease::cubic_out, rt::TweenMode::once, 0, 10, 1);
  tw.fire(frozen, rt::TweenProp::x, rt::Ease::cubic_out, rt::TweenMode::once, 0, 10, 1);
  dies->destroy();
  w.h.run(1);
  EXPECT_EQ(tw.count(), 2);
  rt::world().deactivate_all_except(keeper);
  double before = frozen->x;
  w.h.run(5);
  EXPECT_DOUBLE_EQ(frozen->x, before);  // stands still while deactivated
  // Reactivated before the room change, so frozen meets the end of the room as an ordinary, active
  // instance.
  rt::world().activate_all();
  rt::room_goto("t2");
  // The tween of frozen goes with its room. The kept one has run 1 + 5 + 1 = 7 of its 60 frames,
  // so it is still playing.
  w.h.run(1);
  EXPECT_EQ(tw.count(), 1);
  EXPECT_TRUE(tw.playing(kept));
}

TEST(Tweens, PatrolGoesBackAndForthWithoutEnd) {
  TweenWorld w;
  auto* r = rt::create<recorder>(0, 0);
  r->visible = false;
  auto& tw = rt::tweens();
  // A full cycle takes 120 frames, so frame 195 matches frame 75: 15 frames into the way back, at
  // 45.
  int id = tw.fire(r, rt::TweenProp::x, rt::Ease::linear, rt::TweenMode::patrol, 0, 60, 1);
  // One second each way at 60 frames a second: out to 60, back to 0, out again. Sampled where
  // going and coming back differ, and at both turns.
  expect_samples(w.h, {{15, 15}, {45, 45}, {60, 60}, {75, 45}, {105, 15}, {120, 0}, {135, 15}, {195, 45}},
                 [r] { return r->x; }, "x");
  w.h.run(600);
  EXPECT_TRUE(tw.playing(id));
}

TEST(Tweens, LongFramesCountAsThePreviousLengthOnceThenAsATenth) {
  struct Case { double elapsed; double expect; };
  const Case seq[] = {{0.016, 0.016}, {0.5, 0.016}, {0.7, 0.1}, {0.02, 0.02}, {0.3, 0.02}, {0.1, 0.1}};
  double dt = 1.0 / 60;
  bool prev_long = false;
  for (const Case& c : seq) {
    // The result is passed back in as the previous length, and tween_step itself updates prev_long
    // through its argument. So 0.5 after 0.016 gives 0.016 again, and 0.7 straight after that
    // gives 0.1. The normal frame of 0.02 ends the run, which is why 0.3 then repeats 0.02.
    dt = rt::Game::tween_step(c.elapsed, dt, prev_long);
    EXPECT_DOUBLE_EQ(dt, c.expect) << "elapsed " << c.elapsed;
  }
}
