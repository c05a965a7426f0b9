// The authoring tool's room table against the game's own: the same rooms, files and option sets,
// and every shipped board inside the view the game's camera gives its room.
#include <gtest/gtest.h>

#include "levels/room_table.h"
#include "tools/author/levelfile.h"

using namespace author;

TEST(AuthorRooms, TheToolsTableIsTheGames) {
  int n = 0;
  for (const RoomSpec& r : rooms()) {
    const level_room* g = find_level_room(r.room);
    ASSERT_NE(g, nullptr) << r.room;
    EXPECT_EQ(g->level, r.level) << r.room;
    EXPECT_EQ(std::string(g->file), r.level_file()) << r.room;
    EXPECT_EQ(g->option_set, r.options) << r.room;
    ++n;
  }
  EXPECT_EQ(n, static_cast<int>(level_rooms().size() + other_level_rooms().size()));
}

TEST(AuthorRooms, EveryBoardLiesInsideTheViewTheGameGivesItsRoom) {
  for (const RoomSpec& r : rooms()) {
    const room_look look = level_room_look(r.room);
    RoomSpec placed = r;
    // The view's left edge stands dist_x left of the controller.
    const int view_left = static_cast<int>(look.control_x) - r.dist_x;
    placed.dist_x = r.control_x() - view_left;
    std::string err;
    auto lv = load_level_file(std::string(VUMBLY_SOURCE_DATA_DIR) + "/" + r.level_file(), placed, err);
    EXPECT_TRUE(lv) << r.room << ": " << err;
  }
}
