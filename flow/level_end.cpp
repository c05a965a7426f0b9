#include "flow/level_end.h"

#include <cmath>
#include <string>

#include "flow/game_state.h"
#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "runtime/analytics.h"
#include "runtime/game.h"

namespace {

// Level T is the room at index T + 2.
constexpr int kFirstLevelIndex = 2;
constexpr double kLastProgress = 71;

std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

void level() {
  GameState& g = game_state;
  if (g.tut_start == 1 && g.replay == 0) {
    if (rt::rooms().index() == g.level_count + kFirstLevelIndex) g.make_count = g.level_count;
    // The progress ends at 71 (level 70 done): nothing past it is a room of the game.
    if (g.level_count == g.make_count && g.level_count < kLastProgress) {
      rt::analytics().event("Level - " + whole(g.level_count), "Retry - " + whole(g.retry));
      g.level_count += 1;
      g.make_count = g.level_count;
      save_game_field("count", g.level_count);
    }
  } else if (rt::room_name() == "room49") {
    g.tut = 1;
    g.tut_start = 1;
    g.main_tut = 4;
    save_tutorial_complete();
    if (!rt::exists<tutorial_text>()) spawn_tutorial_text("Tutorial Complete#\u00A0", 0.3, 65, 400, 0, 0);
  }
  g.replay = 0;
}
