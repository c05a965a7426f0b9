// The game's global state record: everything that outlives a room. Its save file is in
// state/save_file.h.
#pragma once

#include "state/constants.h"

namespace rt { class FieldList; }

struct GameState {
  // Kept in the save file.
  int level_count = 1;     // furthest unlocked level, 1 to kLastProgress
  bool tut = false;        // the tutorial is completed
  bool tut_start = false;  // the same, as play sees it (always equal to tut)
  int main_tut = 0;        // tutorial step: 0, 1, 2 or 4 (complete)
  bool sound = true;       // sound effects on
  bool music = true;       // music on
  bool rating = false;     // rated, or declined for good
  // Of the run only.
  int make_count = 1;      // the level whose completion may advance the progress
  bool help = false;       // hint mode
  int retry = 0;           // counted restarts of the current level
  int play_time = 0;       // interstitial pacing
  int reload_time = 0;     // restarts counted toward the pacing
  bool timer_not = false;  // the light-timer notice has been shown in this stay
  bool replay = false;     // this run was started by the replay button
  // First set by the kinds that own them.
  bool select = false;     // a level button has been chosen
  bool can_piano = false;  // the knock may still sound in this move
  int displayWidth = kScreenWidth, displayHeight = kScreenHeight;
  int selected = 0;        // the level editor's kind for new pieces
  double dep = 0;          // the level editor's depth for new pieces
};

extern GameState game_state;

// Lists every field under its own name (for traces); flags as 0 or 1.
void game_state_fields(rt::FieldList& f);
