// A platform client: a service of the device the game runs on (the ad network's videos, for
// one) that the frame loop serves. A client may put a screen of its own over the game, keep the
// player's input from it and hold it while that screen shows, and it sends its results back
// asynchronously: the frame loop takes them between frames and hands each to every instance.
#pragma once

#include <vector>

#include "runtime/input.h"
#include "runtime/json.h"

namespace rt {

// An asynchronous result as instances receive it: a key-value map with "type" and "value".
struct AsyncResult {
  json map;
};

class PlatformClient {
 public:
  virtual ~PlatformClient() = default;
  // The frame's input as the game may see it. Called first in every frame, before the results
  // are taken, so the frame in which the client's screen goes still belongs to that screen.
  virtual InputFrame screen_input(const InputFrame& in) { return in; }
  // Called between frames: appends the results due now to `due`, in the order they came.
  virtual void take_results(std::vector<json>& /*due*/) {}
  // True while the client's screen is up: the game is held (nothing steps, no timer counts).
  virtual bool holds_game() const { return false; }
  // Draws the client's screen over everything, on the GUI layer (gui_w x gui_h game pixels).
  virtual void draw_screen(int /*gui_w*/, int /*gui_h*/) {}
};

}  // namespace rt
