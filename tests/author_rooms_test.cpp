// The authoring tool reads the game's table of rooms: every shipped board inside the view the
// game's camera gives its room, with the controller where the game's room list stands it.
#include <gtest/gtest.h>

#include "state/room_table.h"
#include "tools/author/levelfile.h"

using namespace author;

TEST(AuthorRooms, EveryBoardLiesInsideTheViewTheGameGivesItsRoom) {
  ASSERT_EQ(rooms().size(), 78u);
  for (const RoomRecord* r : rooms()) {
    RoomRecord placed = *r;
    // The view's left edge stands dist_x left of the controller.
    const int view_left = r->control_x() - r->dist_x;
    placed.dist_x = kControllerX - view_left;
    std::string err;
    auto lv = load_level_file(std::string(VUMBLY_SOURCE_DATA_DIR) + "/" + r->level_file, placed, err);
    EXPECT_TRUE(lv) << r->name << ": " << err;
  }
}
