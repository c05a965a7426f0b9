// A small world for the look's tests: the game's pictures, rooms built by name with the
// instances a test places in them, and a renderer that records what is drawn.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/art.h"
#include "flow/board_listener.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"

namespace looktest {

struct SpriteCall {
  int spr;
  double x, y, xs, ys, angle;
  rt::Colour colour;
  double alpha;
};

// Calls pile up in drawing order over all frames until clear is called, so a test that counts
// sprites for one frame clears first. Strips are copied because a span only borrows the caller's
// vertices.
class RecordingRenderer : public rt::NullRenderer {
 public:
  std::vector<SpriteCall> sprites;
  std::vector<std::vector<rt::Vertex>> strips;
  void sprite(int spr, int, double x, double y, double xs, double ys, double angle, rt::Colour c, double a) override {
    sprites.push_back({spr, x, y, xs, ys, angle, c, a});
  }
  void triangle_strip(std::span<const rt::Vertex> v) override { strips.emplace_back(v.begin(), v.end()); }
  void clear() {
    sprites.clear();
    strips.clear();
  }
  std::vector<SpriteCall> of(const char* name) const {
    std::vector<SpriteCall> out;
    // The name is resolved at the time of the call, so the pictures must be registered by then,
    // which World sees to.
    const int s = rt::spr(name);
    for (const auto& c : sprites)
      if (c.spr == s) out.push_back(c);
    return out;
  }
};

// The setup and room callbacks capture this, so a World must stay at one address. Declaring place
// before h keeps the map alive until the harness is gone.
struct World {
  std::map<std::string, std::function<void()>> place;
  std::unique_ptr<rt::Harness> h;
  explicit World(const std::vector<std::string>& rooms, rt::HarnessOptions opt = {}) {
    rt::debug_log_set_quiet(true);
    h = std::make_unique<rt::Harness>(
        [this, rooms](rt::Game& g) {
          art::register_all();
          listen_to_board();
          for (const auto& name : rooms) {
            rt::Room r;
            r.name = name;
            // Looks the builder up on each entry, so tests may set or replace it after
            // construction; a room without one comes up empty.
            r.place = [this, name] {
              auto it = place.find(name);
              if (it != place.end() && it->second) it->second();
            };
            g.rooms().add(r);
          }
        },
        opt);
  }
  rt::Game& game() { return h->game(); }
  bool enter(const std::string& room) { return h->enter(room); }
  void run(int frames = 1) { h->run(frames); }
};

}  // namespace looktest
