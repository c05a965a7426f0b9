/*
 * Advances and saves the progress when the newest level has just been finished, or completes the
 * tutorial after its last room, then clears the replay flag so that it affects one finish.
 */
#include "flow/level_end.h"

#include <string>

#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "runtime/analytics.h"
#include "runtime/game.h"
#include "state/game_state.h"
#include "state/room_table.h"
#include "state/save_file.h"

void level() {
  GameState& g = game_state;
  if (g.tut_start && !g.replay) {
    if (rt::rooms().index() == g.level_count + kLevelRoomOffset) g.make_count = g.level_count;
    // The progress ends at kLastProgress (the last level done): nothing past it is a room of the game.
    if (g.level_count == g.make_count && g.level_count < kLastProgress) {
      // Sent before the count grows: finishing level 7 reports 7, then 8 goes into both counters
      // and is saved.
      rt::analytics().event("Level - " + std::to_string(g.level_count), "Retry - " + std::to_string(g.retry));
      g.level_count += 1;
      g.make_count = g.level_count;
      save_game_field(SavedField::level_count);
    }
  } else if (current_room().tutorial == TutorialStep::last) {
    g.tut = true;
    g.tut_start = true;
    g.main_tut = 4;
    save_tutorial_complete();
    if (!rt::exists<tutorial_text>()) spawn_tutorial_text("Tutorial Complete#\u00A0", 0.3, 65, 400, 0, 0);
  }
  g.replay = false;
}
