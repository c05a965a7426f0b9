// The local stand-in for the ad network client.
//
// Results are asynchronous events, as the real client sends them: each carries a map with the
// text "type" (the client's prefix followed by a suffix such as "_video_loaded") and the number
// "value" (1 for success, 0 for failure). It is a platform client: the frame loop polls it
// once per frame, between frames, and hands the events to the game; the program that runs the
// game (the desktop game, the headless harness) attaches it.
//
// How the stand-in behaves:
// - A load completes on the next poll: "_video_loaded" / "_reward_loaded" with 1 (a video is
//   then ready) or 0 when loads are set to fail. Before start() every load fails.
// - Showing needs a ready video of that kind. Without one, or while another placeholder is on
//   screen, the next poll reports "_video_shown" / "_reward_shown" with 0 and nothing is shown.
// - Otherwise a full-screen placeholder is on screen for placeholder_frames frames: from the
//   show call until the placeholder_frames-th poll after it. That poll returns, in this order,
//   "_video_shown" 1 and "_video_hidden", or "_reward_shown" 1, "_reward" (1 when the reward
//   was granted, else 0) and "_reward_hidden".
// - A shown video is used up; the client then loads the next one of that kind by itself, and
//   reports it on the following poll like any load (so every later show can work too).
// - The placeholder is modal, as a phone's video is: while it is on screen the game gets no
//   pointer, key or wheel input (screen_input), and a touch that began on the placeholder stays
//   away from the game until it is lifted, however long it is held after the placeholder goes.
//   While it is up the game is held: nothing steps and no timer counts.
#pragma once

#include <string>
#include <vector>

#include "runtime/input.h"
#include "runtime/json.h"
#include "runtime/platform_client.h"

namespace rt {

struct AsyncEvent {
  json map;  // the map the game reads (only reads)
};

class AdClient : public PlatformClient {
 public:
  static constexpr const char* prefix = "vumbly_ads";  // the client's event prefix
  static constexpr int kDefaultPlaceholderFrames = 90;

  void start(std::string publisher_id, int mode);  // never logs the id
  bool started() const { return started_; }
  void load_video();
  void load_rewarded();
  void show_video();
  void show_rewarded();

  // Outcomes that tests set.
  void set_load_succeeds(bool succeeds) { load_succeeds_ = succeeds; }
  void set_reward_granted(bool granted) { reward_granted_ = granted; }
  void set_placeholder_frames(int frames) { placeholder_frames_ = frames < 1 ? 1 : frames; }
  // A result as the network might send it, malformed ones too: reported first on the next poll.
  void post_result(json map) { posted_.push_back(std::move(map)); }

  bool showing() const { return showing_ != Kind::none; }  // the placeholder is on screen
  const char* showing_kind() const;                       // "video", "rewarded" or ""
  bool video_ready() const { return video_ready_; }
  bool rewarded_ready() const { return rewarded_ready_; }

  // Called by the frame loop once per frame between frames; returns the events due now.
  std::vector<AsyncEvent> poll();
  // The frame's input as the game may see it: called by the frame loop before poll(), so the
  // frame in which the placeholder goes still belongs to it (the player tapped what was shown).
  InputFrame screen_input(const InputFrame& in) override;
  void reset();

  // As a platform client: the events of poll(), the game held and the placeholder drawn over
  // everything while it is on screen.
  void take_results(std::vector<json>& due) override;
  bool holds_game() const override { return showing(); }
  void draw_screen(int gui_w, int gui_h) override;

 private:
  enum class Kind { none, video, rewarded };
  struct Pending {
    Kind kind;
    bool load;  // a load result; otherwise a failed show
  };
  void queue_load(Kind kind);
  void show(Kind kind);
  static AsyncEvent event(const char* suffix, int value);

  bool started_ = false;
  std::string publisher_id_;
  int mode_ = 0;
  bool load_succeeds_ = true;
  bool reward_granted_ = true;
  int placeholder_frames_ = kDefaultPlaceholderFrames;
  bool video_ready_ = false;
  bool rewarded_ready_ = false;
  Kind showing_ = Kind::none;
  int frames_left_ = 0;
  bool touch_on_placeholder_ = false;  // a touch that began on the placeholder is still down
  std::vector<Pending> pending_;  // results for the next poll, in order
  std::vector<json> posted_;      // posted results, reported before those
};

AdClient& ads();

}  // namespace rt
