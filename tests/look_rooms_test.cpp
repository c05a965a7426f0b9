// The camera controller and the veil in the game's own rooms, as the room list builds them.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "flow/veil.h"
#include "play/camera.h"
#include "play/scenery.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/room_table.h"

namespace {

// One harness visits each room that has a level file, so state left behind by one room would show
// up in the next one's checks.
TEST(LookInRooms, EveryLevelAndTutorialRoomPlacesItsViewFromItsController) {
  rt::debug_log_set_quiet(true);
  rt::Harness h(vumbly_setup);
  int leaf_rooms = 0;
  for (const RoomRecord& r : room_records()) {
    if (!r.has_level_file()) continue;
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(h.enter(r.name));
    ASSERT_EQ(rt::count<control>(), 1);
    EXPECT_EQ(rt::count<start>(), 1);
    const control* ctl = rt::first<control>();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->x, r.control_x());
    EXPECT_EQ(ctl->dist_x, r.dist_x);
    EXPECT_EQ(ctl->dist_y, r.dist_y);
    // Taken after entry but before the first frame, so the else branch below can show that a
    // record without a view width leaves the size as it was.
    const rt::View entered = rt::view();
    h.run();
    const rt::View& v = rt::view();
    EXPECT_EQ(v.x, ctl->x - r.dist_x - ctl->window_offset);
    EXPECT_EQ(v.y, r.dist_y);
    if (r.view_w > 0) {
      EXPECT_EQ(v.w, r.view_w + ctl->window_size);
      EXPECT_EQ(v.h, r.view_h + ctl->window_size_h);
    } else {
      EXPECT_EQ(v.w, entered.w);
      EXPECT_EQ(v.h, entered.h);
    }
    EXPECT_EQ(rt::rooms().background(0).x, v.x);
    const bool leaves = rt::exists<tile_leaf>();
    leaf_rooms += leaves ? 1 : 0;
    // Leaves change saturation and value but not the hue of 152.5, so both branches differ only in
    // the last two arguments.
    EXPECT_EQ(rt::rooms().background(0).blend, leaves ? rt::hsv(152.5, 139, 132) : rt::hsv(152.5, 255, 128));
  }
  // Without this count, the leafy side of the tint check could go untested unnoticed.
  EXPECT_GT(leaf_rooms, 0);  // some boards stand under large trees
}

}  // namespace
