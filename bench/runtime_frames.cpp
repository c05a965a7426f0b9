// Frames a second of a synthetic busy room, headless: 150 instances with steps, alarms,
// tweens and overlap queries, shaped like a crowded level: 90 wall-like blocks, 40 effects
// that run alarms and tweens, and 20 pieces that probe the walls twice a frame each (a level
// has far fewer: the square, its gauge, a few trail bars and portals).
#include <benchmark/benchmark.h>

#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"

namespace {

class bench_block : public rt::Kind<bench_block> {
 public:
  static constexpr const char* NAME = "bench_block";
  void on_create() override { sprite_index = rt::spr("bench_box"); }
};

class bench_mover : public rt::Kind<bench_mover> {
 public:
  static constexpr const char* NAME = "bench_mover";
  double hits = 0;
  bool probes = false;
  void on_create() override {
    sprite_index = rt::spr("bench_box");
    alarm[0] = 1 + static_cast<int>(rt::rng().irandom(0, 20));
  }
  void on_step() override {
    if (probes) {
      if (place_meeting<bench_block>(x + 25, y)) hits += 1;
      if (place_meeting<bench_block>(x, y + 25)) hits += 1;
    }
    if (rt::exists<bench_block>()) hits += 0.5;
  }
  void on_alarm(int) override {
    alarm[0] = 20;
    rt::tweens().fire(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.3, 1, 0.3);
  }
};

void setup(rt::Game& g) {
  rt::SpriteInfo box;
  box.name = "bench_box";
  box.width = box.height = 54;
  box.xorigin = box.yorigin = 27;
  rt::sprite_add(box);
  rt::Room r;
  r.name = "bench";
  r.place = [] {
    for (int i = 0; i < 90; ++i) rt::create<bench_block>(27 + 54 * (i % 10), 27 + 54 * (i / 10));
    for (int i = 0; i < 60; ++i) rt::create<bench_mover>(27 + 54 * (i % 10), 27 + 54 * (i / 6))->probes = i < 20;
  };
  g.rooms().add(r);
}

void BM_BusyRoomFrame(benchmark::State& state) {
  rt::debug_log_set_quiet(true);
  rt::Harness h(setup);
  h.enter("bench");
  for (auto _ : state) h.run(1);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyRoomFrame);

}  // namespace
