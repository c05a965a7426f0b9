/*
 * Checks collision masks against geometry worked out by hand. The tests build a MaskWorld, which
 * registers the test sprites and enters an empty room, then place boxes or bars and ask about
 * overlap. place_meeting tries a position without moving the instance, so one box can be tested at
 * several places in a row.
 */
#include <gtest/gtest.h>

#include "runtime/collision.h"
#include "runtime/harness.h"
#include "tests/runtime_test_kinds.h"

using namespace testkinds;

namespace {

struct MaskWorld {
  rt::Harness h{[](rt::Game& g) {
    register_test_sprites();
    rt::Room r;
    r.name = "masks";
    g.rooms().add(r);
  }};
  MaskWorld() { h.enter("masks"); }
};

solid* box_at(double x, double y) { return rt::create<solid>(x, y); }

}  // namespace

TEST(Masks, TouchingBoxesDoNotOverlap) {
  MaskWorld w;
  solid* a = box_at(100, 100);
  box_at(110, 100);  // edges meet at x = 105
  EXPECT_FALSE(a->place_meeting<solid>(100, 100));
  // Half a pixel to the right puts this box's edge at 105.5, past the other's edge at 105.
  EXPECT_TRUE(a->place_meeting<solid>(100.5, 100));
  EXPECT_FALSE(a->place_meeting<solid>(99, 100));
}

TEST(Masks, ScaleMirrorAndRotationMoveTheMask) {
  MaskWorld w;
  // a bar 4 wide, 20 tall, standing up from its origin
  struct Case { double xscale, yscale, angle; double px, py; bool hit; const char* what; };
  const Case cases[] = {
      {1, 1, 0, 200, 185, true, "straight up reaches 15 px above"},
      {1, 1, 0, 200, 215, false, "nothing below the origin"},
      {1, 1, 180, 200, 215, true, "turned 180 points down"},
      {1, 1, -90, 215, 200, true, "turned -90 points right"},
      {1, 1, 90, 185, 200, true, "turned 90 points left"},
      {1, 1, 90, 215, 200, false, "turned 90 does not reach right"},
      {1, -1, 0, 200, 215, true, "negative y scale mirrors downward"},
      {1, 2, 0, 200, 165, true, "y scale 2 reaches 35 px"},
      {1, 1, 45, 190, 190, true, "turned 45 points up-left"},
      {1, 1, 45, 210, 190, false, "turned 45 misses up-right"},
  };
  for (const Case& c : cases) {
    auto* bar = rt::create<solid>(200, 200);
    bar->sprite_index = rt::spr("test_bar");
    bar->image_xscale = c.xscale;
    bar->image_yscale = c.yscale;
    bar->image_angle = c.angle;
    // Unturned, the bar covers x 198 to 202 and y 180 to 200. With y scale 2 it begins at y 160,
    // so the point at y 165 is inside.
    rt::Shape s = rt::mask_shape(*bar, bar->x, bar->y);
    EXPECT_EQ(rt::shape_contains(s, c.px, c.py), c.hit) << c.what;
    bar->destroy();
  }
}

TEST(Masks, RotatedBoxesUseTheSeparatingAxes) {
  MaskWorld w;
  solid* a = box_at(100, 100);
  a->image_angle = 45;  // a diamond reaching 7.07 px from its centre along the axes
  solid* b = box_at(112.5, 100);  // axis-aligned box from 107.5
  (void)b;
  // The diamond's corner is at 107.07, just short of 107.5; one pixel further right it reaches
  // 108.07.
  EXPECT_FALSE(a->place_meeting<solid>(100, 100));
  EXPECT_TRUE(a->place_meeting<solid>(101, 100));
  // bounding boxes overlap here but the diamond's corner misses the box's corner
  EXPECT_FALSE(a->place_meeting<solid>(102, 92));
}

TEST(Masks, NoSpriteMeansNoMask) {
  MaskWorld w;
  auto* r = rt::create<recorder>(0, 0);
  // on_create gave it a sprite, which would overlap the box placed at the same spot.
  r->sprite_index = -1;
  box_at(0, 0);
  EXPECT_FALSE(r->has_mask());
  EXPECT_FALSE(r->place_meeting<solid>(0, 0));
}
