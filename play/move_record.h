// The move record "inst.ini": every swiped move of the latest attempt, as its move code under
// the move's number, in section "inst". Nothing in play reads it back.
#pragma once

#include <vector>

// The number of one move: 0 none, 1 up, 2 right, 3 down, 4 left.
enum move_code { move_none = 0, move_up = 1, move_right = 2, move_down = 3, move_left = 4 };

inline constexpr const char* kMoveRecordFile = "inst.ini";
inline constexpr int kMoveRecordKeys = 70;  // "0" to "69" from the file's creation on

// At the square's creation: a file without section "inst" gets the keys "0" to "69" with 0;
// otherwise they are read (a missing key reads as 0). Returns the record in memory.
std::vector<double> move_record_open();
// Writes one entry (key `number`) of the record.
void move_record_write(int number, double code);
