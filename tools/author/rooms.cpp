/*
 * Serves two fixed tables, the option sets and the rooms, where each room row names its set by
 * number. Callers reach a row through the whole list, by room name or by level, and the row's
 * opts() then leads to its option set. Both tables are built on the first call and never change
 * afterwards, so the references and pointers handed out stay good until static objects are
 * destroyed at exit. The two searches scan the same list, so a row added there is found by both.
 */
#include "tools/author/rooms.h"

namespace author {

const OptionSet& option_set(int number) {
  using L = LaserStyle;
  // Values are given by position: number, grass_object, large_tree, move_blocks, lasers,
  // goal_timer, portal7. Two swapped booleans would still compile, so check the order when
  // editing. Rows must stay sorted by number without gaps, because the lookup goes by position and
  // never reads the number field.
  static const OptionSet sets[] = {
      {1, true, true, false, L::none, false, false},    {2, false, false, true, L::none, false, false},
      {3, false, false, false, L::pair, false, false},  {4, false, false, false, L::none, false, false},
      {5, false, false, true, L::none, false, false},   {6, true, true, true, L::none, false, false},
      {7, true, true, false, L::none, false, false},    {8, false, false, false, L::none, false, false},
      {9, true, true, true, L::none, false, false},     {10, false, true, true, L::set, false, false},
      {11, false, false, true, L::set, false, false},   {12, false, true, false, L::set, false, false},
      {13, false, true, false, L::set, true, false},    {14, false, true, true, L::set, true, false},
      {15, false, true, true, L::set, true, true},      {16, true, true, false, L::none, false, false},
      {17, true, true, false, L::none, false, false},   {18, true, true, false, L::none, false, false},
  };
  // Numbers outside the table fall back to set 1, so 0 and 19 both give the first row and the
  // index below stays in range. The bound 18 has to grow with the table, or a new row could not be
  // reached.
  if (number < 1 || number > 18) number = 1;
  // Set 13 is sets[12]: small grass tiles are off the object flag, the large tree is on, and
  // lasers are of style set with the goal timer.
  return sets[number - 1];
}

const std::vector<RoomSpec>& rooms() {
  // Values follow the field order of RoomSpec. Level 13, for example, is room11 with file
  // game_world8.ini, option set 4, hint file inst_13.ini and first direction 2, right; its offsets
  // 380 and 80 put the view's left edge at 360 - 380 = -20 and its top at 80. Level, file and hint
  // numbers are separate numberings, so none can be worked out from another. A hint of 0, as in
  // levels 1 and 2, gives an empty hint file name.
  static const std::vector<RoomSpec> table = {
    // 22 camera rows
    {1, "room45", 42, 1, 0, 1, 360, 0, 576, 1024, Role::level},
    {2, "room22", 19, 1, 0, 1, 360, 20, 576, 1024, Role::level},
    {3, "room8", 5, 1, 3, 2, 360, -50, 576, 1024, Role::level},
    {4, "room9", 6, 1, 4, 2, 360, -50, 576, 1024, Role::level},
    {5, "room20", 17, 1, 5, 1, 360, 0, 576, 1024, Role::level},
    {6, "room6", 3, 1, 6, 1, 360, -50, 576, 1024, Role::level},
    {7, "room7", 4, 1, 7, 2, 360, -50, 619, 1100, Role::level},
    {8, "room24", 21, 1, 8, 3, 360, 0, 576, 1024, Role::level},
    {9, "room29", 26, 1, 9, 1, 360, 100, 576, 1024, Role::level},
    {10, "room35", 32, 1, 10, 2, 360, 0, 576, 1024, Role::level},
    {11, "room13", 10, 2, 11, 4, 360, 0, 576, 1024, Role::level},
    {12, "room25", 22, 3, 12, 4, 360, 0, 576, 1024, Role::level},
    {13, "room11", 8, 4, 13, 2, 380, 80, 619, 1100, Role::level},
    {14, "room18", 15, 5, 14, 2, 360, 0, 576, 1024, Role::level},
    {15, "room31", 28, 1, 15, 2, 360, 0, 576, 1024, Role::level},
    {16, "room21", 18, 1, 16, 1, 360, 100, 576, 1024, Role::level},
    {17, "room41", 38, 1, 17, 2, 360, -100, 576, 1024, Role::level},
    {18, "room37", 34, 1, 18, 2, 360, 0, 576, 1024, Role::level},
    {19, "room26", 23, 1, 19, 2, 360, 0, 576, 1024, Role::level},
    {20, "room12", 9, 4, 20, 2, 360, -10, 576, 1024, Role::level},
    {21, "room17", 14, 5, 30, 1, 360, 0, 576, 1024, Role::level},
    {22, "room28", 25, 1, 31, 2, 360, 0, 576, 1024, Role::level},
    {23, "room27", 24, 1, 32, 2, 360, 0, 576, 1024, Role::level},
    {24, "room16", 13, 5, 33, 1, 360, -50, 576, 1024, Role::level},
    {25, "room30", 27, 4, 34, 4, 360, 0, 576, 1024, Role::level},
    {26, "room32", 29, 1, 35, 1, 360, -50, 576, 1024, Role::level},
    {27, "room36", 33, 6, 36, 1, 360, 0, 576, 1024, Role::level},
    {28, "room40", 37, 1, 37, 1, 360, 0, 576, 1024, Role::level},
    {29, "room15", 12, 1, 38, 2, 410, -100, 720, 1280, Role::level},
    {30, "room44", 41, 1, 39, 3, 360, 0, 576, 1024, Role::level},
    {31, "room43", 40, 1, 21, 2, 360, 0, 576, 1024, Role::level},
    {32, "room5", 2, 5, 22, 3, 360, -50, 576, 1024, Role::level},
    {33, "room77", 71, 2, 60, 2, 360, 0, 576, 1024, Role::level},
    {34, "room33", 30, 1, 23, 2, 360, -50, 619, 1100, Role::level},
    {35, "room10", 7, 4, 24, 2, 360, 0, 576, 1024, Role::level},
    {36, "room19", 16, 5, 25, 1, 360, 0, 576, 1024, Role::level},
    {37, "room42", 39, 1, 26, 1, 360, 0, 576, 1024, Role::level},
    {38, "room39", 36, 1, 27, 4, 360, 0, 576, 1024, Role::level},
    {39, "room38", 35, 1, 28, 1, 360, 0, 576, 1024, Role::level},
    {40, "room34", 31, 1, 29, 2, 360, 0, 576, 1024, Role::level},
    {41, "room78", 72, 7, 61, 1, 360, 0, 576, 1024, Role::level},
    {42, "room59", 56, 2, 46, 1, 360, 0, 576, 1024, Role::level},
    {43, "room57", 54, 8, 44, 1, 360, 0, 576, 1024, Role::level},
    {44, "room60", 57, 2, 47, 3, 360, 40, 576, 1024, Role::level},
    {45, "room55", 52, 9, 42, 1, 360, 0, 576, 1024, Role::level},
    {46, "room61", 58, 2, 48, 2, 360, 0, 576, 1024, Role::level},
    {47, "room54", 51, 9, 41, 4, 360, 0, 576, 1024, Role::level},
    {48, "room53", 50, 9, 40, 2, 360, 0, 576, 1024, Role::level},
    {49, "room58", 55, 8, 45, 1, 360, 0, 576, 1024, Role::level},
    {50, "room56", 53, 9, 43, 2, 360, -50, 576, 1024, Role::level},
    {51, "room71", 68, 10, 56, 1, 360, 0, 576, 1024, Role::level},
    {52, "room72", 69, 11, 57, 2, 360, 0, 619, 1100, Role::level},
    {53, "room62", 59, 12, 59, 4, 360, 0, 576, 1024, Role::level},
    {54, "room68", 65, 12, 53, 3, 360, 0, 576, 1024, Role::level},
    {55, "room65", 62, 12, 50, 1, 360, 0, 576, 1024, Role::level},
    {56, "room66", 63, 12, 51, 2, 360, 0, 576, 1024, Role::level},
    {57, "room73", 70, 10, 58, 2, 360, -100, 576, 1024, Role::level},
    {58, "room64", 61, 12, 49, 1, 360, 0, 576, 1024, Role::level},
    {59, "room69", 66, 12, 54, 1, 360, 0, 576, 1024, Role::level},
    {60, "room70", 67, 10, 55, 4, 360, 0, 576, 1024, Role::level},
    {61, "room80", 74, 13, 63, 1, 360, 0, 576, 1024, Role::level},
    {62, "room83", 77, 14, 66, 1, 360, 0, 576, 1024, Role::level},
    {63, "room86", 80, 14, 69, 3, 360, 0, 576, 1024, Role::level},
    {64, "room87", 81, 15, 70, 2, 360, 0, 576, 1024, Role::level},
    {65, "room81", 75, 13, 64, 4, 360, 0, 576, 1024, Role::level},
    {66, "room82", 76, 14, 65, 4, 360, 0, 576, 1024, Role::level},
    {67, "room84", 78, 13, 67, 2, 360, 0, 576, 1024, Role::level},
    {68, "room85", 79, 14, 68, 2, 360, 0, 576, 1024, Role::level},
    {69, "room79", 73, 13, 62, 2, 360, 0, 576, 1024, Role::level},
    {70, "room67", 64, 13, 52, 1, 360, 0, 720, 1280, Role::level},
    {0, "room46", 43, 16, 0, 1, 450, 350, 360, 640, Role::tutorial1},
    {0, "room47", 44, 17, 0, 2, 360, 40, 576, 1024, Role::tutorial2},
    {0, "room49", 46, 1, 0, 1, 360, 0, 576, 1024, Role::tutorial3},
    {0, "room51", 48, 4, 0, 1, 360, 0, 576, 1024, Role::spare},
    {0, "room23", 20, 6, 0, 1, 360, 0, 576, 1024, Role::spare},
    {0, "room50", 47, 1, 0, 1, 360, 0, 576, 1024, Role::spare},
    {0, "room52", 49, 4, 0, 1, 360, 0, 576, 1024, Role::spare},
    {0, "room48", 45, 18, 0, 1, 360, 0, 576, 1024, Role::spare},
  };
  return table;
}

// The name must match exactly, case included. This is the way to reach a single tutorial or spare
// room, since those share level 0. An unknown name gives a null pointer, which the caller has to
// test for.
const RoomSpec* find_room(const std::string& room) {
  for (const RoomSpec& r : rooms())
    if (room == r.room) return &r;
  return nullptr;
}

// Gives null for 0, for negative numbers and for levels above 70. The pointer refers into the
// shared table, so the caller must not delete it.
const RoomSpec* find_level(int level) {
  // The test for a positive level matters because the tutorial and spare rows hold 0: without it,
  // asking for level 0 would return room46, the first of them.
  for (const RoomSpec& r : rooms())
    if (r.level == level && level > 0) return &r;
  return nullptr;
}

}  // namespace author
