// The camera controller and the veil in the game's own rooms, as the room list builds them.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "flow/veil.h"
#include "levels/room_table.h"
#include "play/camera.h"
#include "play/scenery.h"
#include "runtime/harness.h"
#include "runtime/log.h"

namespace {

TEST(LookInRooms, EveryLevelAndTutorialRoomPlacesItsViewFromItsController) {
  rt::debug_log_set_quiet(true);
  rt::Harness h(vumbly_setup);
  std::vector<const level_room*> rooms;
  for (const level_room& r : level_rooms()) rooms.push_back(&r);
  for (const level_room& r : other_level_rooms()) rooms.push_back(&r);
  int leaf_rooms = 0;
  for (const level_room* r : rooms) {
    SCOPED_TRACE(r->room);
    ASSERT_TRUE(h.enter(r->room));
    ASSERT_EQ(rt::count<control>(), 1);
    EXPECT_EQ(rt::count<start>(), 1);
    const control* ctl = rt::first<control>();
    ASSERT_NE(ctl, nullptr);
    const control::RoomCamera cam = control::room_camera(r->room);
    EXPECT_EQ(ctl->dist_x, cam.dist_x);
    EXPECT_EQ(ctl->dist_y, cam.dist_y);
    const rt::View entered = rt::view();
    h.run();
    const rt::View& v = rt::view();
    EXPECT_EQ(v.x, ctl->x - cam.dist_x - ctl->window_offset);
    EXPECT_EQ(v.y, cam.dist_y);
    if (cam.view_w > 0) {
      EXPECT_EQ(v.w, cam.view_w + ctl->window_size);
      EXPECT_EQ(v.h, cam.view_h + ctl->window_size_h);
    } else {
      EXPECT_EQ(v.w, entered.w);
      EXPECT_EQ(v.h, entered.h);
    }
    EXPECT_EQ(rt::rooms().background(0).x, v.x);
    const bool leaves = rt::exists<tile_leaf>();
    leaf_rooms += leaves ? 1 : 0;
    EXPECT_EQ(rt::rooms().background(0).blend, leaves ? rt::hsv(152.5, 139, 132) : rt::hsv(152.5, 255, 128));
  }
  EXPECT_GT(leaf_rooms, 0);  // some boards stand under large trees
}

}  // namespace
