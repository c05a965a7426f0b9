// The headless harness: builds the game's room list, enters a room with a temporary save area
// and a fixed seed, feeds input on chosen frames, runs frames and lets the caller look at the
// instances. Used by the tests and by the command-line runner.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/audio.h"
#include "runtime/game.h"
#include "runtime/screen.h"

namespace rt {

struct HarnessOptions {
  std::string data_dir;   // empty: the game's own
  std::string save_dir;   // empty: a new temporary directory, removed afterwards
  std::uint64_t seed = 1;
  int window_w = kScreenWidth, window_h = kScreenHeight;
};

// One line of an input script.
struct ScriptEvent {
  long frame = 0;
  enum Type { press, move, release, rpress, key, keyup, wheel } type = press;
  double x = 0, y = 0;  // on the screen (kScreenWidth x kScreenHeight)
  int code = 0;         // key code, or wheel direction
};
// Parses an input script; on a malformed line returns nullopt and sets `error` ("line N: ...").
std::optional<std::vector<ScriptEvent>> parse_input_script(const std::string& text, std::string& error);

class Harness {
 public:
  using Setup = std::function<void(Game&)>;
  explicit Harness(Setup setup, HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Game& game() { return game_; }
  const std::string& save_dir() const { return save_dir_; }
  RecordingAudio& audio() { return recording_audio(); }
  NullRenderer& null_renderer() { return null_renderer_; }

  // Enters a room by name (false when there is no such room) as it stands, without the game's
  // start-up: nothing of the first room has run.
  bool enter(std::string_view room);
  bool enter(int index);
  // Enters a room as if the game had been started and had reached it: `start_up` is what the
  // game's first room does before anything reads the game's state (without its splash), and
  // what the way to the room would have set up; it runs first and is given the room's index,
  // unless the room is the first room, which does its start-up by itself.
  bool start(std::string_view room, const std::function<void(int room)>& start_up);

  // Input for the next frame (positions on the screen, kScreenWidth x kScreenHeight).
  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  void right_press(double x, double y);  // the right mouse button, for the developer tools
  void key(int code);       // a tap: down for the next frame only
  void key_down(int code);  // held until keyup
  void keyup(int code);
  void wheel(int dir);
  void apply(const ScriptEvent& e);

  // Runs frames (each 1/60 s of tween time).
  void run(int frames = 1);
  // A drag from (x0, y0) to (x1, y1): press in one frame, move in the next, release in the one
  // after; runs those three frames.
  void swipe(double x0, double y0, double x1, double y1);
  long frame() const { return game_.frame_count(); }

  // The traced state of this frame (kinds empty: every kind).
  nlohmann::json trace(const std::vector<std::string>& kinds) const;
  // One line of the runner's trace: the traced state of this frame, with the sound requests
  // ("audio") and the web pages asked for ("web") since the previous line (or since the harness
  // was made), each key only when it has entries.
  nlohmann::json line(const std::vector<std::string>& kinds);

  // Uses another renderer (the screenshot backend); not owned.
  void set_renderer(Renderer* r);

 private:
  struct Marks {
    std::size_t sounds, pages;
  };
  Marks mark() const;
  void collect(const Marks& before);  // adds what was asked for since `before` to audio_, web_

  Game game_;
  InputCollector input_;
  NullRenderer null_renderer_;
  std::string save_dir_;
  bool own_save_dir_ = false;
  std::vector<int> taps_;
  nlohmann::json audio_ = nlohmann::json::array(), web_ = nlohmann::json::array();
};

nlohmann::json trace_instance(const Instance& inst);
// A sound request in the trace's form: {"op": "play", "sound": "bg", "priority": 1, "loop": true}.
nlohmann::json trace_sound_request(const SoundRequest& r);

}  // namespace rt
