/*
 * Steps small rooms frame by frame and checks the motion, timers and numbers of the decorative
 * objects: grass, leaves, light rays, motes, petals and flares. Each test gives its World a
 * placement function for room "r", enters the room, which creates the objects, and then advances
 * it with run. Results are read from the live objects, from the tile table or from a recording
 * renderer. Values that vary from run to run are checked against ranges or sets of allowed values,
 * exact ones against step counts. Objects that remove themselves are looked up by id afterwards,
 * since a pointer to them is no longer usable.
 */
#include <gtest/gtest.h>

#include "play/body.h"
#include "play/scenery.h"
#include "tests/existing.h"
#include "tests/look_fixture.h"

using looktest::World;

namespace {

// The six leaves of one large tree, at their offsets from the tree's record.
void large_tree(double x, double y) {
  const double off[6][2] = {{85, 35}, {15, -45}, {-25, -10}, {-15, -85}, {-80, 54}, {80, -90}};
  for (const auto& o : off) rt::create<tile_leaf>(x + o[0], y + o[1]);
}

// The index runs one behind the step: seen[k] is the position after step k + 1. At 0.5 a step,
// step 31 gives 15.5, step 32 touches 16 and drops back to 15.5, and 31 more falls end at 0 in
// step 63.
TEST(Grass, SwaysUpTo15AndAHalfAndBackToZero) {
  World w({"r"});
  w.place["r"] = [] { rt::create<grass>(100, 100); };
  w.enter("r");
  std::vector<double> seen;
  // Two periods take 126 steps, so 130 samples let the maximum and minimum below cover both
  // swings.
  for (int k = 0; k < 130; ++k) {
    w.run();
    seen.push_back(existing<grass>().pos);
  }
  EXPECT_DOUBLE_EQ(seen[0], 0.5);
  EXPECT_DOUBLE_EQ(seen[30], 15.5);  // step 31
  EXPECT_DOUBLE_EQ(seen[31], 15.5);  // reaches 16 and falls back in the same step
  EXPECT_DOUBLE_EQ(seen[32], 15);
  EXPECT_DOUBLE_EQ(seen[62], 0);     // step 63 reaches the bottom
  EXPECT_DOUBLE_EQ(seen[63], 0.5);   // and rises again from the next step
  EXPECT_DOUBLE_EQ(*std::max_element(seen.begin(), seen.end()), 15.5);
  EXPECT_DOUBLE_EQ(*std::min_element(seen.begin(), seen.end()), 0);
  EXPECT_DOUBLE_EQ(seen[63 + 62], 0);  // a period of 63 steps
}

TEST(Grass, DrawsTwoTuftsWhoseTopsSway) {
  World w({"r"});
  looktest::RecordingRenderer rec;
  // Keeps the corner coordinates of each sprite_pos call, as four x, y pairs in the order top
  // left, top right, bottom right, bottom left.
  struct PosRec : looktest::RecordingRenderer {
    std::vector<std::array<double, 8>> pos;
    void sprite_pos(int, int, const double (&xy)[8], double) override {
      pos.push_back({xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7]});
    }
  } pr;
  w.place["r"] = [] { rt::create<grass>(100, 100); };
  w.enter("r");
  w.h->set_renderer(&pr);
  w.run(4);  // pos 2
  ASSERT_GE(pr.pos.size(), 2u);
  // Earlier frames were recorded too; the last two entries are the pair from the newest frame.
  const auto& a = pr.pos[pr.pos.size() - 2];
  const auto& b = pr.pos.back();
  // Four steps of 0.5 give a sway of 2: the top edge starts at x 75 and the bottom edge at 73. The
  // second tuft has the same shape 54 further right.
  EXPECT_EQ(a, (std::array<double, 8>{75, 79, 129, 79, 127, 121, 73, 121}));
  EXPECT_EQ(b, (std::array<double, 8>{129, 79, 183, 79, 181, 121, 127, 121}));
  // pr is declared after w and so destroyed first; the harness must let go of it before that.
  w.h->set_renderer(nullptr);
}

TEST(Leaves, MultiplyToTwentyOnlyWhileNoSquareBodyExists) {
  World w({"r"});
  w.place["r"] = [] { large_tree(300, 500); };
  w.enter("r");
  EXPECT_EQ(rt::count<tile_leaf>(), 6);
  w.run(124);
  EXPECT_EQ(rt::count<tile_leaf>(), 6);
  // A leaf loses 0.004 of its scale a frame, so 125 frames take it from 1 to 0.5, and each of the
  // six adds one leaf then.
  w.run(1);  // 125 frames: scale 0.5
  EXPECT_EQ(rt::count<tile_leaf>(), 12);
  w.run(125);
  EXPECT_EQ(rt::count<tile_leaf>(), 18);
  w.run(125);
  // Six more would make 24, but the growth stops at 20. The 600 frames that follow show that the
  // limit holds through further shrinking and restarting.
  EXPECT_EQ(rt::count<tile_leaf>(), 20);
  w.run(600);
  EXPECT_EQ(rt::count<tile_leaf>(), 20);
}

TEST(Leaves, NoneAddedOnceTheSquareHasItsBody) {
  World w({"r"});
  w.place["r"] = [] {
    large_tree(300, 500);
    rt::create<vumble_stuff>(100, 100);
  };
  w.enter("r");
  // Long enough for the leaves to pass half size, which happens at frame 125, so the unchanged
  // count comes from the body's presence and not from too short a run.
  w.run(600);
  EXPECT_EQ(rt::count<tile_leaf>(), 6);
}

TEST(Leaves, DriftDownLeftShrinkAndRestartAtTheirStartPoint) {
  World w({"r"});
  w.place["r"] = [] { rt::create<tile_leaf>(300, 500); };
  w.enter("r");
  tile_leaf* leaf = rt::first<tile_leaf>();
  ASSERT_NE(leaf, nullptr);
  const double spin = leaf->spin;
  EXPECT_TRUE(spin == 1 || spin == -1);
  EXPECT_DOUBLE_EQ(leaf->image_angle, spin);  // applied once at creation
  const double dir = leaf->motion_direction(), spd = leaf->speed();
  // Angles run counterclockwise from the right, so 210 to 260 points left and down; the position
  // checks after the loop rely on that.
  EXPECT_GE(dir, 210);
  EXPECT_LE(dir, 260);
  EXPECT_TRUE(std::abs(spd - 0.4) < 1e-9 || std::abs(spd - 0.5) < 1e-9 || std::abs(spd - 0.7) < 1e-9);
  // Stops one frame short of the restart: 1 - 249 x 0.004 = 0.004 is the last scale above zero.
  for (int k = 0; k < 249; ++k) {
    w.run();
    ASSERT_GE(leaf->image_alpha, 0.2 - 0.004 - 1e-9);
    ASSERT_LE(leaf->image_alpha, 1 - 0.004 + 1e-9);
  }
  EXPECT_LT(leaf->x, 300);
  EXPECT_GT(leaf->y, 500);
  EXPECT_NEAR(leaf->scale, 0.004, 1e-9);
  w.run();  // scale 0: back at the start, full size, same spin
  EXPECT_DOUBLE_EQ(leaf->scale, 1);
  EXPECT_EQ(leaf->spin, spin);
  EXPECT_EQ(leaf->multiplied, 1);
  EXPECT_NEAR(leaf->x, 300 + leaf->hspeed, 1e-9);  // moved once by its new drift after the step
  EXPECT_NEAR(leaf->y, 500 + leaf->vspeed, 1e-9);
}

TEST(TreeLight, TwoRaysEveryThirtyFramesEachFadingAfterThirtySixFrames) {
  World w({"r"});
  w.place["r"] = [] { rt::create<tree_control>(200, 400); };
  w.enter("r");
  w.run();
  EXPECT_EQ(rt::count<tree_line>(), 2);
  tree_line* ray = rt::first<tree_line>();
  ASSERT_NE(ray, nullptr);
  const int ray_id = ray->id;  // the pointer dies with the ray
  EXPECT_DOUBLE_EQ(ray->image_angle, -90);
  EXPECT_DOUBLE_EQ(ray->image_yscale, 0.4);
  EXPECT_EQ(ray->image_blend, rt::rgb(255, 199, 251));
  // The rays start 18 above the controller at y 400 and within 40 to either side of its x of 200.
  EXPECT_DOUBLE_EQ(ray->y, 382);
  EXPECT_GE(ray->x, 160);
  EXPECT_LE(ray->x, 240);
  w.run(29);
  EXPECT_EQ(rt::count<tree_line>(), 2);
  w.run(1);  // the alarm: 30 frames after the first step
  EXPECT_EQ(rt::count<tree_line>(), 4);
  // The first pair: still opaque at 35 steps, fading from its 36th, gone at its 55th.
  w.run(4);  // 35 steps
  EXPECT_DOUBLE_EQ(ray->image_alpha, 1);
  w.run(1);
  EXPECT_NEAR(ray->image_alpha, 0.95, 1e-9);
  // Fading takes 0.05 a step from the 36th on, so after 54 steps 19 x 0.05 is gone and 0.05 is
  // left; the next step uses up the rest.
  w.run(18);  // 54 steps
  EXPECT_TRUE(ray->alive());
  w.run(1);
  EXPECT_FALSE(rt::world().find(ray_id));
  const double a = existing<tree_control>().alpha;
  EXPECT_GE(a, 0.5);
  EXPECT_LE(a, 1);
}

TEST(Motes, TwoEveryTwentyFramesRemovedLeftOfTheRoom) {
  World w({"r"});
  w.place["r"] = [] { rt::create<atmosphere_control>(20, 300); };
  w.enter("r");
  w.run();
  ASSERT_EQ(rt::count<atmosphere_part>(), 2);
  atmosphere_part* p = rt::first<atmosphere_part>();
  ASSERT_NE(p, nullptr);
  EXPECT_GE(p->motion_direction(), 190);
  EXPECT_LE(p->motion_direction(), 260);
  EXPECT_DOUBLE_EQ(p->image_angle, 2 * p->spin);  // its starting turn, and one step's
  // The 20 frames count from the first step, not from entering the room: after 20 steps there is
  // still one pair, and the 21st brings the second.
  w.run(19);
  EXPECT_EQ(rt::count<atmosphere_part>(), 2);
  w.run(1);
  EXPECT_EQ(rt::count<atmosphere_part>(), 4);
  // Emitted at x 20 at most 50 away, moving left at 2 to 5 a frame: all of the first pair is
  // gone within 100 frames.
  const int id = p->id;
  w.run(100);
  EXPECT_FALSE(rt::world().find(id));
}

TEST(Petals, SevenPetalsOnTheirOwnLayersAtTheirTimes) {
  World w({"r"});
  w.place["r"] = [] { rt::create<tile_part>(300, 300); };
  w.enter("r");
  // Petals are entries in the tile table rather than objects, so they are counted there and not
  // with rt::count.
  auto petals = [] { return static_cast<int>(rt::tiles().size()); };
  EXPECT_EQ(petals(), 1);
  const int at[] = {10, 30, 40, 70, 90, 110};
  int frame = 0;
  for (int i = 0; i < 6; ++i) {
    // Runs to the frame just before the next petal is due, then one frame more, which pins the
    // exact frame. For the second entry that is 30 - 1 - 10 = 19 frames, then 1.
    w.run(at[i] - 1 - frame);
    EXPECT_EQ(petals(), i + 1) << "before petal " << i + 2;
    w.run(1);
    EXPECT_EQ(petals(), i + 2) << "petal " << i + 2;
    frame = at[i];
  }
  // Shows that no eighth petal follows the last alarm.
  w.run(300);
  EXPECT_EQ(petals(), 7);
  std::set<double> depths;
  for (const auto& t : rt::tiles()) {
    depths.insert(t.depth);
    EXPECT_EQ(t.blend, rt::rgb(217, 0, 105));
    EXPECT_EQ(t.width, 74);
  }
  // Seven different values in the set also prove that no two petals share a layer.
  EXPECT_EQ(depths, (std::set<double>{1000, 1001, 1002, 1003, 1004, 1005, 1006}));
}

TEST(Petals, DriftDownAndArePutBackAtTheTopOnceAHundredBelow) {
  World w({"r"});
  w.place["r"] = [] { rt::create<tile_part>(300, 300); };
  w.enter("r");
  tile_part* e = rt::first<tile_part>();
  ASSERT_NE(e, nullptr);
  const rt::Tile* t = rt::tiles().get(e->petals[0].tile);
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->xscale, 0.4);
  const double y0 = t->y;
  w.run(1);
  EXPECT_NEAR(t->y - y0, e->petals[0].vy, 1e-9);
  EXPECT_NEAR(t->xscale, 0.399, 1e-9);
  double prev = t->y;
  bool put_back = false;
  for (int k = 0; k < 600 && !put_back; ++k) {
    w.run();
    // Looked up by its id again each frame, so the check does not depend on the tile keeping its
    // address.
    t = rt::tiles().get(e->petals[0].tile);
    // A petal otherwise only drifts down, so a smaller y than in the frame before marks the moment
    // it is put back.
    if (t->y < prev) {
      put_back = true;
      EXPECT_GE(t->y, 280 - 1e-9 + e->petals[0].vy - 0.3);
      EXPECT_LE(t->y, 300 + 0.3 + 1e-9);
    } else {
      EXPECT_LT(t->y, 400 + 0.3);
    }
    prev = t->y;
  }
  // The loop also ends after 600 frames without a return to the top, which would otherwise pass
  // unnoticed.
  EXPECT_TRUE(put_back);
}

TEST(Petals, TheSixthPetalsFirstLifeStartsAtHalfScale) {
  World w({"r"});
  w.place["r"] = [] { rt::create<tile_part>(300, 300); };
  w.enter("r");
  w.run(90);  // petal 6 added by the fifth alarm, 90 frames in, and stepped once
  tile_part* e = rt::first<tile_part>();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->petals[5].tile, 0);
  EXPECT_NEAR(rt::tiles().get(e->petals[5].tile)->xscale, 0.499, 1e-9);
  // Petal 5 came at frame 70 and is stepped in that frame too, so by frame 90 it has had 21 steps:
  // 0.4 - 0.021 = 0.379.
  EXPECT_NEAR(rt::tiles().get(e->petals[4].tile)->xscale, 0.4 - 0.001 * 21, 1e-9);
}

TEST(Flare, RisesFlickersWithinItsBoundsAndFadesIn112Frames) {
  World w({"r"});
  w.place["r"] = [] { rt::create<level_complete_flare>(288, 900); };
  w.enter("r");
  level_complete_flare* f = rt::first<level_complete_flare>();
  ASSERT_NE(f, nullptr);
  EXPECT_GE(f->motion_direction(), 60);
  EXPECT_LE(f->motion_direction(), 120);
  EXPECT_TRUE(f->tint == rt::c_white || f->tint == rt::rgb(91, 239, 255));
  const int id = f->id;
  for (int k = 1; k <= 111; ++k) {
    w.run();
    // An assertion, because the lines after it read through f, which is valid only while the flare
    // lives.
    ASSERT_TRUE(rt::world().find(id)) << k;
    EXPECT_GE(f->scale, f->low - 1e-9);
    // The flicker band is 0.4 wide and sits on the flare's own low, which is read again each
    // frame.
    EXPECT_LE(f->scale, f->low + 0.4 + 1e-9);
    EXPECT_GE(f->flash, 0);
  }
  // The flash reaches 0 in frame 111 while the flare still exists; frame 112 removes it.
  EXPECT_DOUBLE_EQ(f->flash, 0);
  EXPECT_LT(f->y, 900);
  w.run();
  EXPECT_FALSE(rt::world().find(id));
}

}  // namespace
