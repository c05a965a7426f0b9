// The game's global state record and its save file "game.ini".
#pragma once

#include <string_view>

namespace rt { class FieldList; }

// The GUI layer is 576 x 1024 in every room, whatever the room's own size: what the interface
// draws on it is placed on this width, not on the room's.
inline constexpr double kGuiWidth = 576, kGuiHeight = 1024;

// Everything that outlives a room. Every field is a number; a flag holds 0 or 1.
struct GameState {
  // Kept in the save file.
  double level_count = 1;  // furthest unlocked level, 1 to 71
  double tut = 0;          // the tutorial is completed
  double tut_start = 0;    // the same, as play sees it (always equal to tut)
  double main_tut = 0;     // tutorial step: 0, 1, 2 or 4 (complete)
  double sound = 1;        // sound effects on
  double music = 1;        // music on
  double rating = 0;       // rated, or declined for good
  // Of the run only.
  double make_count = 1;   // the level whose completion may advance the progress
  double help = 0;         // hint mode
  double retry = 0;        // counted restarts of the current level
  double play_time = 0;    // interstitial pacing
  double reload_time = 0;  // restarts counted toward the pacing
  double timer_not = 0;    // the light-timer notice has been shown in this stay
  double replay = 0;       // this run was started by the replay button
  // First set by the kinds that own them.
  double select = 0;       // a level button has been chosen
  double can_piano = 0;    // the knock may still sound in this move
  double displayWidth = kGuiWidth, displayHeight = kGuiHeight;
  double selected = 0, dep = 0;  // the level editor's kind and depth for new pieces
};

extern GameState game_state;

// The save file's name, in the writable save area.
inline constexpr const char* kSaveFile = "game.ini";

// The start-up defaults and load: sets the defaults, reads each of the seven sections (writing
// a missing one with its default), then sets make_count to level_count and replay to 0.
// A stored value out of range (a damaged or hand-edited file) is brought into range for the run
// and is written back only when its field next changes.
void game_state_startup();

// Writes one field under its section and key ("count" for level_count) and closes the file.
void save_game_field(std::string_view section, double value);
// The tutorial's completion: "tut" 1, "tut_start" 1 and "main_tut" 4 in one write.
void save_tutorial_complete();

// Lists every field under its own name (for traces).
void game_state_fields(rt::FieldList& f);
