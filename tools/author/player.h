// Plays a level in the real game, headless, as a careful player does: real swipes from the
// square's place on the screen, waiting for the square to rest, answering the light-timer notice,
// and, before a move that crosses a beam line, waiting for the lasers' safe window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/harness.h"
#include "tools/author/model.h"

namespace author {

// `trace` is a harness trace of every kind: no beam bright enough to kill and no emitter in the
// middle of a charge, so the next shot is at least 33 frames away.
bool beams_safe(const nlohmann::json& trace);
// A laser death is under way.
bool dying(const nlohmann::json& trace);

// Which moves of a solution cross a beam line, by the model.
std::vector<bool> crossings(const Board& b, const std::vector<Dir>& moves);

class GamePlayer {
 public:
  struct Square {
    double x = 0, y = 0, movement = 0, hore = 0, vert = 0, ending = 0;
  };

  explicit GamePlayer(rt::Harness& h) : h_(h) {}

  std::optional<Square> square() const;
  bool exists(const char* kind) const;
  double goal_can() const;  // -1 without a goal

  // Waits until the square rests and takes swipes; answers the light-timer notice on the way.
  bool wait_at_rest(int limit = 900);
  // One real swipe from the square's place on the screen, 60 screen pixels long.
  void swipe(Dir d);
  // Plays the moves and waits for the level's end. "" on success, else what went wrong.
  // `pace`: frames from one swipe to the next at least (a player taking two seconds a move).
  std::string play(const std::vector<Dir>& moves, const std::vector<bool>& crosses, int pace = 0);

  // Called after every frame the player runs (a recorder of traces, for instance).
  std::function<void()> after_frame;

 private:
  void run(int frames = 1);
  rt::Harness& h_;
};

}  // namespace author
