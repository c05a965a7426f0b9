// The table of rooms: one record for every room of the game's room list, in that list's order,
// holding all that the game knows of a room by its name: its place in the list, its level, the
// level file and loader option set its board is built with, its hint file and the hint arrow's
// first direction, its camera, and what the screens around the board ask of it. Every layer
// reads it, and so does the level authoring tool (tools/author), which is why it is constant
// data in this header alone.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "state/constants.h"

// What a room is.
enum class RoomKind {
  intro,         // the first room of a run: the notice, and the persistent controller
  title,
  level_select,  // three pages (select_page)
  level,         // levels 1 to 70
  ending,        // follows level 70
  credits,
  tutorial,      // the three rooms the tutorial passes through (tutorial)
  spare,         // rooms with a board that no screen leads to
  test_room,     // the developer rooms
  editor,
  editor_menu,
  unlisted,      // a room the table does not hold (the tests' own rooms)
};

// Where a room stands in the tutorial.
enum class TutorialStep { none, first, second, last };

// A hint's first direction, as a move code of the hint files.
enum class HintDirection { up = 1, right = 2, down = 3, left = 4 };

// The plain camera: the view's left edge 360 px left of the camera controller, its top at 0.
inline constexpr int kPlainDistX = 360, kPlainDistY = 0;

struct RoomRecord {
  const char* name;
  int index;  // place in the room list
  RoomKind kind;
  int level = 0;                // 1 to 70 in the level rooms, else 0
  const char* level_file = "";  // the board's file in the data directory; "" for none
  int option_set = 0;           // the loader's options for it, 1 to 18 (levels/option_sets.h)
  const char* hint_file = "";   // "" for none
  HintDirection first_hint = HintDirection::up;
  // The camera: the view's left edge lies dist_x left of the controller and its top at room
  // y dist_y; a view size above 0 is set every frame (with a window's extra width or height).
  // The first tutorial room starts zoomed in with these and zooms out to the plain camera.
  int dist_x = kPlainDistX, dist_y = kPlainDistY;
  int view_w = 0, view_h = 0;
  // The hue of background layer 0 climbs to hue_wrap and starts again at hue_restart.
  double hue_wrap = 255, hue_restart = 0;
  TutorialStep tutorial = TutorialStep::none;
  bool tutorial_room = false;  // the in-level interface shows no pause or hint button
  bool hintless = false;       // no hint button and no hint offer
  bool timer_notice = false;   // the light-timer notice shows once a stay
  int select_page = 0;         // 1 to 3 in the level-select rooms

  constexpr bool has_level_file() const { return level_file[0] != '\0'; }
  constexpr bool has_hint() const { return hint_file[0] != '\0'; }
  // Where the camera controller stands: dist_x right of the room's left edge, so the view at
  // rest starts at x 0 (in the first tutorial room, once it has zoomed out).
  constexpr int control_x() const { return tutorial == TutorialStep::first ? kPlainDistX : dist_x; }
  // A room is the screen's size, or as large as the view the controller sets in it.
  constexpr int width() const { return std::max(kScreenWidth, view_w); }
  constexpr int height() const { return std::max(kScreenHeight, view_h); }
};

// The record of a room the table does not hold: the plain camera, nothing asked of it.
inline constexpr RoomRecord kUnlistedRoom{.name = "", .index = -1, .kind = RoomKind::unlisted};

namespace room_table_rows {
using enum RoomKind;
using enum HintDirection;
using enum TutorialStep;

inline constexpr RoomRecord kRows[] = {
    {.name = "room_game_intro", .index = 0, .kind = intro},
    {.name = "rm_start", .index = 1, .kind = title},
    {.name = "rm_level_select1", .index = 2, .kind = level_select, .select_page = 1},
    // Level T at index T + kLevelRoomOffset.
    {.name = "room45", .index = 3, .kind = level, .level = 1, .level_file = "game_world42.ini", .option_set = 1,
     .hintless = true},
    {.name = "room22", .index = 4, .kind = level, .level = 2, .level_file = "game_world19.ini", .option_set = 1,
     .dist_y = 20, .hintless = true},
    {.name = "room8", .index = 5, .kind = level, .level = 3, .level_file = "game_world5.ini", .option_set = 1,
     .hint_file = "inst_3.ini", .first_hint = right, .dist_y = -50},
    {.name = "room9", .index = 6, .kind = level, .level = 4, .level_file = "game_world6.ini", .option_set = 1,
     .hint_file = "inst_4.ini", .first_hint = right, .dist_y = -50},
    {.name = "room20", .index = 7, .kind = level, .level = 5, .level_file = "game_world17.ini", .option_set = 1,
     .hint_file = "inst_5.ini", .first_hint = up},
    {.name = "room6", .index = 8, .kind = level, .level = 6, .level_file = "game_world3.ini", .option_set = 1,
     .hint_file = "inst_6.ini", .first_hint = up, .dist_y = -50},
    {.name = "room7", .index = 9, .kind = level, .level = 7, .level_file = "game_world4.ini", .option_set = 1,
     .hint_file = "inst_7.ini", .first_hint = right, .dist_y = -50, .view_w = 619, .view_h = 1100},
    {.name = "room24", .index = 10, .kind = level, .level = 8, .level_file = "game_world21.ini", .option_set = 1,
     .hint_file = "inst_8.ini", .first_hint = down},
    {.name = "room29", .index = 11, .kind = level, .level = 9, .level_file = "game_world26.ini", .option_set = 1,
     .hint_file = "inst_9.ini", .first_hint = up, .dist_y = 100},
    {.name = "room35", .index = 12, .kind = level, .level = 10, .level_file = "game_world32.ini", .option_set = 1,
     .hint_file = "inst_10.ini", .first_hint = right},
    {.name = "room13", .index = 13, .kind = level, .level = 11, .level_file = "game_world10.ini", .option_set = 2,
     .hint_file = "inst_11.ini", .first_hint = left},
    {.name = "room25", .index = 14, .kind = level, .level = 12, .level_file = "game_world22.ini", .option_set = 3,
     .hint_file = "inst_12.ini", .first_hint = left},
    {.name = "room11", .index = 15, .kind = level, .level = 13, .level_file = "game_world8.ini", .option_set = 4,
     .hint_file = "inst_13.ini", .first_hint = right, .dist_x = 380, .dist_y = 80, .view_w = 619, .view_h = 1100},
    {.name = "room18", .index = 16, .kind = level, .level = 14, .level_file = "game_world15.ini", .option_set = 5,
     .hint_file = "inst_14.ini", .first_hint = right},
    {.name = "room31", .index = 17, .kind = level, .level = 15, .level_file = "game_world28.ini", .option_set = 1,
     .hint_file = "inst_15.ini", .first_hint = right},
    {.name = "room21", .index = 18, .kind = level, .level = 16, .level_file = "game_world18.ini", .option_set = 1,
     .hint_file = "inst_16.ini", .first_hint = up, .dist_y = 100},
    {.name = "room41", .index = 19, .kind = level, .level = 17, .level_file = "game_world38.ini", .option_set = 1,
     .hint_file = "inst_17.ini", .first_hint = right, .dist_y = -100},
    {.name = "room37", .index = 20, .kind = level, .level = 18, .level_file = "game_world34.ini", .option_set = 1,
     .hint_file = "inst_18.ini", .first_hint = right},
    {.name = "room26", .index = 21, .kind = level, .level = 19, .level_file = "game_world23.ini", .option_set = 1,
     .hint_file = "inst_19.ini", .first_hint = right},
    {.name = "room12", .index = 22, .kind = level, .level = 20, .level_file = "game_world9.ini", .option_set = 4,
     .hint_file = "inst_20.ini", .first_hint = right, .dist_y = -10},
    {.name = "room17", .index = 23, .kind = level, .level = 21, .level_file = "game_world14.ini", .option_set = 5,
     .hint_file = "inst_30.ini", .first_hint = up},
    {.name = "room28", .index = 24, .kind = level, .level = 22, .level_file = "game_world25.ini", .option_set = 1,
     .hint_file = "inst_31.ini", .first_hint = right},
    {.name = "room27", .index = 25, .kind = level, .level = 23, .level_file = "game_world24.ini", .option_set = 1,
     .hint_file = "inst_32.ini", .first_hint = right},
    {.name = "room16", .index = 26, .kind = level, .level = 24, .level_file = "game_world13.ini", .option_set = 5,
     .hint_file = "inst_33.ini", .first_hint = up, .dist_y = -50},
    {.name = "room30", .index = 27, .kind = level, .level = 25, .level_file = "game_world27.ini", .option_set = 4,
     .hint_file = "inst_34.ini", .first_hint = left, .hue_wrap = 218, .hue_restart = 152},
    {.name = "room32", .index = 28, .kind = level, .level = 26, .level_file = "game_world29.ini", .option_set = 1,
     .hint_file = "inst_35.ini", .first_hint = up, .dist_y = -50},
    {.name = "room36", .index = 29, .kind = level, .level = 27, .level_file = "game_world33.ini", .option_set = 6,
     .hint_file = "inst_36.ini", .first_hint = up},
    {.name = "room40", .index = 30, .kind = level, .level = 28, .level_file = "game_world37.ini", .option_set = 1,
     .hint_file = "inst_37.ini", .first_hint = up},
    {.name = "room15", .index = 31, .kind = level, .level = 29, .level_file = "game_world12.ini", .option_set = 1,
     .hint_file = "inst_38.ini", .first_hint = right, .dist_x = 410, .dist_y = -100, .view_w = 720, .view_h = 1280},
    {.name = "room44", .index = 32, .kind = level, .level = 30, .level_file = "game_world41.ini", .option_set = 1,
     .hint_file = "inst_39.ini", .first_hint = down},
    {.name = "room43", .index = 33, .kind = level, .level = 31, .level_file = "game_world40.ini", .option_set = 1,
     .hint_file = "inst_21.ini", .first_hint = right},
    {.name = "room5", .index = 34, .kind = level, .level = 32, .level_file = "game_world2.ini", .option_set = 5,
     .hint_file = "inst_22.ini", .first_hint = down, .dist_y = -50},
    {.name = "room77", .index = 35, .kind = level, .level = 33, .level_file = "game_world71.ini", .option_set = 2,
     .hint_file = "inst_60.ini", .first_hint = right},
    {.name = "room33", .index = 36, .kind = level, .level = 34, .level_file = "game_world30.ini", .option_set = 1,
     .hint_file = "inst_23.ini", .first_hint = right, .dist_y = -50, .view_w = 619, .view_h = 1100},
    {.name = "room10", .index = 37, .kind = level, .level = 35, .level_file = "game_world7.ini", .option_set = 4,
     .hint_file = "inst_24.ini", .first_hint = right},
    {.name = "room19", .index = 38, .kind = level, .level = 36, .level_file = "game_world16.ini", .option_set = 5,
     .hint_file = "inst_25.ini", .first_hint = up},
    {.name = "room42", .index = 39, .kind = level, .level = 37, .level_file = "game_world39.ini", .option_set = 1,
     .hint_file = "inst_26.ini", .first_hint = up},
    {.name = "room39", .index = 40, .kind = level, .level = 38, .level_file = "game_world36.ini", .option_set = 1,
     .hint_file = "inst_27.ini", .first_hint = left},
    {.name = "room38", .index = 41, .kind = level, .level = 39, .level_file = "game_world35.ini", .option_set = 1,
     .hint_file = "inst_28.ini", .first_hint = up},
    {.name = "room34", .index = 42, .kind = level, .level = 40, .level_file = "game_world31.ini", .option_set = 1,
     .hint_file = "inst_29.ini", .first_hint = right},
    {.name = "room78", .index = 43, .kind = level, .level = 41, .level_file = "game_world72.ini", .option_set = 7,
     .hint_file = "inst_61.ini", .first_hint = up},
    {.name = "room59", .index = 44, .kind = level, .level = 42, .level_file = "game_world56.ini", .option_set = 2,
     .hint_file = "inst_46.ini", .first_hint = up},
    {.name = "room57", .index = 45, .kind = level, .level = 43, .level_file = "game_world54.ini", .option_set = 8,
     .hint_file = "inst_44.ini", .first_hint = up},
    {.name = "room60", .index = 46, .kind = level, .level = 44, .level_file = "game_world57.ini", .option_set = 2,
     .hint_file = "inst_47.ini", .first_hint = down, .dist_y = 40},
    {.name = "room55", .index = 47, .kind = level, .level = 45, .level_file = "game_world52.ini", .option_set = 9,
     .hint_file = "inst_42.ini", .first_hint = up},
    {.name = "room61", .index = 48, .kind = level, .level = 46, .level_file = "game_world58.ini", .option_set = 2,
     .hint_file = "inst_48.ini", .first_hint = right},
    {.name = "room54", .index = 49, .kind = level, .level = 47, .level_file = "game_world51.ini", .option_set = 9,
     .hint_file = "inst_41.ini", .first_hint = left},
    {.name = "room53", .index = 50, .kind = level, .level = 48, .level_file = "game_world50.ini", .option_set = 9,
     .hint_file = "inst_40.ini", .first_hint = right},
    {.name = "room58", .index = 51, .kind = level, .level = 49, .level_file = "game_world55.ini", .option_set = 8,
     .hint_file = "inst_45.ini", .first_hint = up},
    {.name = "room56", .index = 52, .kind = level, .level = 50, .level_file = "game_world53.ini", .option_set = 9,
     .hint_file = "inst_43.ini", .first_hint = right, .dist_y = -50},
    {.name = "room71", .index = 53, .kind = level, .level = 51, .level_file = "game_world68.ini", .option_set = 10,
     .hint_file = "inst_56.ini", .first_hint = up},
    {.name = "room72", .index = 54, .kind = level, .level = 52, .level_file = "game_world69.ini", .option_set = 11,
     .hint_file = "inst_57.ini", .first_hint = right, .view_w = 619, .view_h = 1100},
    {.name = "room62", .index = 55, .kind = level, .level = 53, .level_file = "game_world59.ini", .option_set = 12,
     .hint_file = "inst_59.ini", .first_hint = left},
    {.name = "room68", .index = 56, .kind = level, .level = 54, .level_file = "game_world65.ini", .option_set = 12,
     .hint_file = "inst_53.ini", .first_hint = down},
    {.name = "room65", .index = 57, .kind = level, .level = 55, .level_file = "game_world62.ini", .option_set = 12,
     .hint_file = "inst_50.ini", .first_hint = up},
    {.name = "room66", .index = 58, .kind = level, .level = 56, .level_file = "game_world63.ini", .option_set = 12,
     .hint_file = "inst_51.ini", .first_hint = right},
    {.name = "room73", .index = 59, .kind = level, .level = 57, .level_file = "game_world70.ini", .option_set = 10,
     .hint_file = "inst_58.ini", .first_hint = right, .dist_y = -100},
    {.name = "room64", .index = 60, .kind = level, .level = 58, .level_file = "game_world61.ini", .option_set = 12,
     .hint_file = "inst_49.ini", .first_hint = up},
    {.name = "room69", .index = 61, .kind = level, .level = 59, .level_file = "game_world66.ini", .option_set = 12,
     .hint_file = "inst_54.ini", .first_hint = up},
    {.name = "room70", .index = 62, .kind = level, .level = 60, .level_file = "game_world67.ini", .option_set = 10,
     .hint_file = "inst_55.ini", .first_hint = left},
    {.name = "room80", .index = 63, .kind = level, .level = 61, .level_file = "game_world74.ini", .option_set = 13,
     .hint_file = "inst_63.ini", .first_hint = up, .timer_notice = true},
    {.name = "room83", .index = 64, .kind = level, .level = 62, .level_file = "game_world77.ini", .option_set = 14,
     .hint_file = "inst_66.ini", .first_hint = up},
    {.name = "room86", .index = 65, .kind = level, .level = 63, .level_file = "game_world80.ini", .option_set = 14,
     .hint_file = "inst_69.ini", .first_hint = down},
    {.name = "room87", .index = 66, .kind = level, .level = 64, .level_file = "game_world81.ini", .option_set = 15,
     .hint_file = "inst_70.ini", .first_hint = right},
    {.name = "room81", .index = 67, .kind = level, .level = 65, .level_file = "game_world75.ini", .option_set = 13,
     .hint_file = "inst_64.ini", .first_hint = left},
    {.name = "room82", .index = 68, .kind = level, .level = 66, .level_file = "game_world76.ini", .option_set = 14,
     .hint_file = "inst_65.ini", .first_hint = left},
    {.name = "room84", .index = 69, .kind = level, .level = 67, .level_file = "game_world78.ini", .option_set = 13,
     .hint_file = "inst_67.ini", .first_hint = right},
    {.name = "room85", .index = 70, .kind = level, .level = 68, .level_file = "game_world79.ini", .option_set = 14,
     .hint_file = "inst_68.ini", .first_hint = right},
    {.name = "room79", .index = 71, .kind = level, .level = 69, .level_file = "game_world73.ini", .option_set = 13,
     .hint_file = "inst_62.ini", .first_hint = right},
    {.name = "room67", .index = 72, .kind = level, .level = 70, .level_file = "game_world64.ini", .option_set = 13,
     .hint_file = "inst_52.ini", .first_hint = up, .view_w = 720, .view_h = 1280},
    {.name = "room_end", .index = 73, .kind = ending},
    {.name = "rm_level_select2", .index = 74, .kind = level_select, .select_page = 2},
    {.name = "rm_level_select3", .index = 75, .kind = level_select, .select_page = 3},
    {.name = "rm_developer", .index = 76, .kind = credits},
    // The tutorial rooms, one after the other, then the spare rooms.
    {.name = "room46", .index = 77, .kind = tutorial, .level_file = "game_world43.ini", .option_set = 16,
     .dist_x = 450, .dist_y = 350, .view_w = 360, .view_h = 640, .tutorial = first, .tutorial_room = true},
    {.name = "room47", .index = 78, .kind = tutorial, .level_file = "game_world44.ini", .option_set = 17,
     .dist_y = 40, .tutorial = second, .tutorial_room = true},
    {.name = "room49", .index = 79, .kind = tutorial, .level_file = "game_world46.ini", .option_set = 1,
     .tutorial = last, .tutorial_room = true},
    {.name = "room51", .index = 80, .kind = spare, .level_file = "game_world48.ini", .option_set = 4},
    {.name = "room23", .index = 81, .kind = spare, .level_file = "game_world20.ini", .option_set = 6},
    {.name = "room50", .index = 82, .kind = spare, .level_file = "game_world47.ini", .option_set = 1,
     .tutorial_room = true},
    {.name = "room52", .index = 83, .kind = spare, .level_file = "game_world49.ini", .option_set = 4,
     .tutorial_room = true},
    {.name = "room48", .index = 84, .kind = spare, .level_file = "game_world45.ini", .option_set = 18,
     .tutorial_room = true},
    // The developer rooms.
    {.name = "room_main", .index = 85, .kind = test_room},
    {.name = "room_create", .index = 86, .kind = editor},
    {.name = "room_menu", .index = 87, .kind = editor_menu},
};

}  // namespace room_table_rows

// ---- lookups ----

// Every room, in the room list's order (a record's index is its place here).
constexpr std::span<const RoomRecord> room_records() { return room_table_rows::kRows; }

// The room at an index of the room list, or nullptr.
constexpr const RoomRecord* room_at(int index) {
  const auto all = room_records();
  return index >= 0 && index < static_cast<int>(all.size()) ? &all[static_cast<size_t>(index)] : nullptr;
}

// A room by its name, or nullptr.
constexpr const RoomRecord* room_record(std::string_view name) {
  for (const RoomRecord& r : room_records())
    if (name == r.name) return &r;
  return nullptr;
}

// Levels 1 to 70, in order.
constexpr std::span<const RoomRecord> level_rooms() {
  return room_records().subspan(kLevelRoomOffset + 1, kLevelCount);
}
// The room of level 1 to 70, or nullptr.
constexpr const RoomRecord* level_room(int level) {
  return level >= 1 && level <= kLevelCount ? room_at(level + kLevelRoomOffset) : nullptr;
}

// The first room of a kind (the one room of the intro, title, ending, credits and developer kinds).
constexpr const RoomRecord& room_of(RoomKind kind) {
  for (const RoomRecord& r : room_records())
    if (r.kind == kind) return r;
  return kUnlistedRoom;
}
// The room of a step of the tutorial.
constexpr const RoomRecord& tutorial_room(TutorialStep step) {
  for (const RoomRecord& r : room_records())
    if (r.tutorial == step) return r;
  return kUnlistedRoom;
}
// The level-select room of a page, 1 to 3.
constexpr const RoomRecord& level_select_page(int page) {
  for (const RoomRecord& r : room_records())
    if (r.kind == RoomKind::level_select && r.select_page == page) return r;
  return kUnlistedRoom;
}

// The ending's room index: right after the last level's room, where the progress past the last
// level (the level select's "End" button) leads.
inline constexpr int kEndRoomIndex = kLastProgress + kLevelRoomOffset;

// The record of the game's current room (kUnlistedRoom for a room the table does not hold). A
// kind that asks every frame keeps the record it found when it was made.
const RoomRecord& current_room();

// ---- the order the game relies on ----

namespace room_table_rows {
constexpr bool indices_are_places() {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].index != static_cast<int>(i)) return false;
  return true;
}
constexpr bool names_are_unique() {
  for (size_t i = 0; i < std::size(kRows); ++i)
    for (size_t j = i + 1; j < std::size(kRows); ++j)
      if (std::string_view(kRows[i].name) == kRows[j].name) return false;
  return true;
}
constexpr bool levels_in_order() {
  for (int t = 1; t <= kLevelCount; ++t)
    if (level_room(t)->kind != RoomKind::level || level_room(t)->level != t) return false;
  return true;
}
}  // namespace room_table_rows

static_assert(room_table_rows::indices_are_places());
static_assert(room_table_rows::names_are_unique());
static_assert(room_table_rows::levels_in_order());
static_assert(room_of(RoomKind::intro).index == 0);
static_assert(room_of(RoomKind::ending).index == kEndRoomIndex);
static_assert(tutorial_room(TutorialStep::second).index == tutorial_room(TutorialStep::first).index + 1);
static_assert(tutorial_room(TutorialStep::last).index == tutorial_room(TutorialStep::second).index + 1);
