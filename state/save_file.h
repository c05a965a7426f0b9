// The save file "game.ini": seven sections, each holding one key named like its section, for
// the seven fields of game_state that outlive the run.
#pragma once

// The save file's name, in the writable save area.
inline constexpr const char* kSaveFile = "game.ini";

// The saved fields, in the order of their sections.
enum class SavedField { level_count, tut, tut_start, main_tut, sound, music, rating };

// The start-up defaults and load: sets the defaults, reads each of the seven sections (writing
// a missing one with its default), then sets make_count to level_count and replay to 0.
// A stored value out of range (a damaged or hand-edited file) is brought into range for the run
// and is written back only when its field next changes.
void game_state_startup();

// Writes the field's current value under its section and key ("count" for level_count) and
// closes the file.
void save_game_field(SavedField field);
// The tutorial's completion: "tut" 1, "tut_start" 1 and "main_tut" 4 in one write.
void save_tutorial_complete();
