/*
 * Turns load and show calls into stored state and queued results, which poll() converts to events
 * once per frame. A call made between two polls is answered by the later one, after any posted
 * results. showing_ is the state the rest depends on: it decides whether a show is refused,
 * whether input passes and whether the placeholder is drawn. screen_input() has to run before
 * poll(), because poll() may take the placeholder down.
 */
#include "runtime/ads.h"

#include "runtime/draw.h"
#include "runtime/log.h"

namespace rt {

AdClient& ads() {
  static AdClient client;
  return client;
}

AsyncEvent AdClient::event(const char* suffix, int value) {
  AsyncEvent e;
  e.map = json::object();
  e.map["type"] = std::string(prefix) + suffix;
  e.map["value"] = value;
  return e;
}

void AdClient::start(std::string publisher_id, int mode) {
  publisher_id_ = std::move(publisher_id);
  mode_ = mode;
  started_ = true;
  debug_log("ad client started");
}

void AdClient::queue_load(Kind kind) { pending_.push_back(Pending{kind, true}); }

void AdClient::load_video() { queue_load(Kind::video); }
void AdClient::load_rewarded() { queue_load(Kind::rewarded); }

void AdClient::show_video() { show(Kind::video); }
void AdClient::show_rewarded() { show(Kind::rewarded); }

void AdClient::show(Kind kind) {
  // A reference, so clearing it below uses up the ready video of this kind and leaves the other
  // kind alone.
  bool& ready = kind == Kind::video ? video_ready_ : rewarded_ready_;
  if (showing() || !ready) {
    pending_.push_back(Pending{kind, false});
    return;
  }
  ready = false;
  showing_ = kind;
  frames_left_ = placeholder_frames_;
}

const char* AdClient::showing_kind() const {
  switch (showing_) {
    case Kind::video: return "video";
    case Kind::rewarded: return "rewarded";
    case Kind::none: break;
  }
  return "";
}

std::vector<AsyncEvent> AdClient::poll() {
  std::vector<AsyncEvent> out;
  for (json& m : posted_) out.push_back(AsyncEvent{std::move(m)});
  posted_.clear();
  std::vector<Pending> due;
  // Emptying the queue before the loop keeps the load queued at the end of this function out of
  // this poll's events; it waits in the fresh pending_ for the next one.
  due.swap(pending_);
  for (const Pending& p : due) {
    const bool video = p.kind == Kind::video;
    if (p.load) {
      const bool ok = started_ && load_succeeds_;
      // A failed load leaves the flag alone, so a video that was already ready stays ready.
      if (ok) (video ? video_ready_ : rewarded_ready_) = true;
      out.push_back(event(video ? "_video_loaded" : "_reward_loaded", ok ? 1 : 0));
    } else {
      out.push_back(event(video ? "_video_shown" : "_reward_shown", 0));
    }
  }
  // Counts down only while showing: from 2, the first poll leaves 1 and the second reaches 0 and
  // ends the showing.
  if (showing() && --frames_left_ <= 0) {
    const Kind kind = showing_;
    showing_ = Kind::none;
    if (kind == Kind::video) {
      out.push_back(event("_video_shown", 1));
      out.push_back(event("_video_hidden", 1));
    } else {
      out.push_back(event("_reward_shown", 1));
      out.push_back(event("_reward", reward_granted_ ? 1 : 0));
      out.push_back(event("_reward_hidden", 1));
    }
    // The next video of this kind, reported on the following poll.
    queue_load(kind);
  }
  return out;
}

InputFrame AdClient::screen_input(const InputFrame& in) {
  // Nothing but the pointer's position: no press, hold, release, key or wheel.
  auto nothing = [&in] {
    InputFrame out;
    out.fx = in.fx;
    out.fy = in.fy;
    return out;
  };
  const bool down = in.held && !in.released;
  if (showing()) {
    touch_on_placeholder_ = down;
    return nothing();
  }
  if (!touch_on_placeholder_) return in;
  if (in.pressed) {  // the old touch ended and a new one began on the game
    touch_on_placeholder_ = false;
    return in;
  }
  // In the frame of the release the flag falls, but held and released are still blanked, so the
  // game sees no release for a press it never got.
  touch_on_placeholder_ = down;
  InputFrame out = in;
  out.held = out.released = false;
  return out;
}

// Clears the outcomes set by tests and both queues as well; loads fail again until the next
// start().
void AdClient::reset() { *this = AdClient(); }

void AdClient::take_results(std::vector<json>& due) {
  for (AsyncEvent& e : poll()) due.push_back(std::move(e.map));
}

// The full-screen placeholder for a video.
void AdClient::draw_screen(int gui_w, int gui_h) {
  if (!showing()) return;
  // Past the GUI layer's edges too: on other window shapes the game's picture is larger.
  const double margin = 200;
  draw_rectangle_colour(-margin, -margin, gui_w + margin, gui_h + margin, rgb(12, 12, 20), 1, false);
  draw_set_halign(HAlign::center);
  draw_set_valign(VAlign::middle);
  draw_set_font(0);
  const Colour grey = rgb(150, 150, 170);
  const char* title = showing_ == Kind::rewarded ? "Rewarded video" : "Video";
  draw_text_colour(gui_w / 2.0, gui_h / 2.0 - 30, title, c_white, c_white, c_white, c_white, 1);
  draw_text_colour(gui_w / 2.0, gui_h / 2.0 + 30, "(ad placeholder)", grey, grey, grey, grey, 1);
  draw_set_halign(HAlign::left);
  draw_set_valign(VAlign::top);
}

}  // namespace rt
