// The table of rooms: the game's room list is built from it, the current room finds its record
// in any room list, and the rooms that the screens ask about by name carry those facts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/setup.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/room_table.h"

namespace {

// The names of the rooms whose record passes a test.
template <class Test>
std::set<std::string> rooms_where(Test test) {
  std::set<std::string> names;
  for (const RoomRecord& r : room_records())
    if (test(r)) names.insert(r.name);
  return names;
}

}  // namespace

TEST(StateRooms, TheGamesRoomListIsTheTableInItsOrder) {
  rt::debug_log_set_quiet(true);
  rt::Harness h(vumbly_setup);
  rt::RoomSequence& list = h.game().rooms();
  ASSERT_EQ(list.count(), static_cast<int>(room_records().size()));
  for (const RoomRecord& r : room_records()) {
    SCOPED_TRACE(r.name);
    const rt::Room& room = list.at(r.index);
    EXPECT_EQ(room.name, r.name);
    if (r.has_level_file()) {
      EXPECT_EQ(room.width, r.width());
      EXPECT_EQ(room.height, r.height());
    }
  }
}

TEST(StateRooms, TheCurrentRoomFindsItsRecordInTheGameAndInAnyOtherRoomList) {
  rt::debug_log_set_quiet(true);
  {
    rt::Harness h(vumbly_setup);
    for (const char* name : {"room_game_intro", "room80", "room46", "rm_level_select3", "room_menu"}) {
      ASSERT_TRUE(h.enter(name));
      EXPECT_EQ(&current_room(), room_record(name)) << name;
    }
  }
  // A list of its own, as the tests build: the record by the room's name, wherever it stands.
  rt::Harness h([](rt::Game& g) {
    for (const char* name : {"room47", "a_room_of_its_own", "room80"}) {
      rt::Room r;
      r.name = name;
      g.rooms().add(r);
    }
  });
  ASSERT_TRUE(h.enter("room47"));
  EXPECT_EQ(current_room().tutorial, TutorialStep::second);
  ASSERT_TRUE(h.enter("a_room_of_its_own"));
  EXPECT_EQ(&current_room(), &kUnlistedRoom);
  EXPECT_EQ(current_room().dist_x, kPlainDistX);
  ASSERT_TRUE(h.enter("room80"));
  EXPECT_TRUE(current_room().timer_notice);
}

TEST(StateRooms, LookupsByIndexLevelAndStep) {
  EXPECT_EQ(room_at(-1), nullptr);
  EXPECT_EQ(room_at(static_cast<int>(room_records().size())), nullptr);
  EXPECT_EQ(level_room(0), nullptr);
  EXPECT_EQ(level_room(kLevelCount + 1), nullptr);
  EXPECT_EQ(std::string(level_room(1)->name), "room45");
  EXPECT_EQ(level_room(1)->index, 3);
  EXPECT_EQ(std::string(level_room(70)->name), "room67");
  EXPECT_EQ(level_room(70)->index, 72);
  EXPECT_EQ(level_rooms().size(), 70u);
  EXPECT_EQ(room_record("no_such_room"), nullptr);
  EXPECT_EQ(std::string(room_of(RoomKind::ending).name), "room_end");
  EXPECT_EQ(room_of(RoomKind::ending).index, kEndRoomIndex);
  EXPECT_EQ(std::string(tutorial_room(TutorialStep::first).name), "room46");
  EXPECT_EQ(std::string(tutorial_room(TutorialStep::last).name), "room49");
  EXPECT_EQ(std::string(level_select_page(3).name), "rm_level_select3");
  EXPECT_EQ(&level_select_page(4), &kUnlistedRoom);
}

TEST(StateRooms, TheRoomsTheScreensAskAboutByName) {
  using Names = std::set<std::string>;
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.tutorial_room; }),
            (Names{"room46", "room47", "room48", "room49", "room50", "room52"}));
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.hintless; }), (Names{"room45", "room22"}));
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.timer_notice; }), (Names{"room80"}));
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.hue_wrap != 255; }), (Names{"room30"}));
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.view_w > 0 && r.tutorial == TutorialStep::none; }),
            (Names{"room7", "room11", "room33", "room72", "room15", "room67"}));
  // The camera table's rows: the rooms whose camera is not the plain one.
  EXPECT_EQ(rooms_where([](const RoomRecord& r) {
              return r.dist_x != kPlainDistX || r.dist_y != kPlainDistY || r.view_w > 0;
            }).size(),
            22u);
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.has_level_file(); }).size(), 78u);
  EXPECT_EQ(rooms_where([](const RoomRecord& r) { return r.kind == RoomKind::level_select; }),
            (Names{"rm_level_select1", "rm_level_select2", "rm_level_select3"}));
  // The first tutorial room zooms out to the plain camera: its controller stands where that
  // camera's view starts at x 0.
  const RoomRecord& zoom = tutorial_room(TutorialStep::first);
  EXPECT_EQ(zoom.control_x(), kPlainDistX);
  EXPECT_EQ(zoom.width(), kScreenWidth);
  EXPECT_EQ(room_record("room15")->control_x(), 410);
}
