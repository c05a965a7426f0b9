// Time to draw one frame in software on a 576 x 1024 ARGB8888 surface (what screenshots use,
// and the desktop's way without a GPU): each of the game's screens, played on frame by frame, once a
// player who reached level 30 and finished the tutorial has been in it for a few seconds (the
// title, the first tutorial room, level 70 with its 720-wide view, the level select, level 1,
// the timed level 61, the ending, the laser level 51), and a busy level-like scene: 200 floor
// tiles, 60 glowing walls drawn additively, 40 glowing effects (30 drawn like a collectible: its
// picture and a soft glow; 10 like the gate: a large glow and a turned one), a ribbon and two
// lines of text.
//
// Each case reports "frame_in_copies": its mean frame divided by the mean time of one
// alpha-blended copy of a half-transparent 576 x 1024 picture over the whole output through
// the same renderer, timed right after the case's frames ("copy_ms"). Unlike milliseconds,
// that ratio holds from one machine to another. The aim is at most 2 copies a frame on every
// screen. "pictures_painted" counts the pictures painted during the timed frames (none, once a
// screen has shown each of its pictures).
// The game's screens run a fixed number of frames, as each one first plays 200 frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "art/art.h"
#include "bench/software_output.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "runtime/sdl/sdl_renderer.h"
#include "runtime/sdl/software_renderer.h"
#include "state/game_state.h"

namespace {

class bench_wall : public rt::Kind<bench_wall> {
 public:
  static constexpr const char* NAME = "bench_wall";
  void on_draw() override {
    rt::draw_set_blend(rt::Blend::add);
    draw_self();
    rt::draw_set_blend(rt::Blend::normal);
  }
};

class bench_glow : public rt::Kind<bench_glow> {
 public:
  static constexpr const char* NAME = "bench_glow";
  bool large = false;
  void on_create() override { sprite_index = rt::spr("rube"); }
  void on_draw() override {
    static const int effect = rt::spr("effect"), glow = rt::spr("glow2");
    if (!large) {
      draw_self();
      rt::draw_set_blend(rt::Blend::add);
      rt::draw_sprite_ext(effect, 0, x, y, 0.65, 0.65, 0, rt::rgb(255, 214, 130), 0.6);
    } else {
      rt::draw_set_blend(rt::Blend::add);
      rt::draw_sprite_ext(effect, 0, x, y, 1.2, 1.2, 0, rt::rgb(120, 236, 255), 0.6);
      rt::draw_sprite_ext(glow, 0, x, y, 0.8, 0.8, 45, rt::c_white, 0.5);
    }
    rt::draw_set_blend(rt::Blend::normal);
  }
};

class bench_gui : public rt::Kind<bench_gui> {
 public:
  static constexpr const char* NAME = "bench_gui";
  void on_draw() override {
    std::vector<rt::Vertex> strip;
    for (int i = 0; i < 20; ++i) {
      strip.push_back({100.0 + i * 10, 600.0 - 28, rt::c_black, 0.5 * i / 20});
      strip.push_back({100.0 + i * 10, 600.0 + 28, rt::c_black, 0.5 * i / 20});
    }
    rt::draw_triangle_strip(strip);
  }
  void on_draw_gui() override {
    rt::draw_set_halign(rt::HAlign::center);
    rt::draw_set_colour(rt::c_white);
    rt::draw_text_transformed(288, 100, "Level 12", 0.8, 0.8, 0);
    rt::draw_text_transformed(288, 960, "Swipe to Move", 0.7, 0.7, 0);
    rt::draw_set_halign(rt::HAlign::left);
  }
};

void setup(rt::Game& g) {
  art::register_all();
  rt::Room r;
  r.name = "busy";
  r.colour = rt::rgb(30, 20, 80);
  r.place = [] {
    int floor = rt::bkg("floor_tiles");
    for (int i = 0; i < 200; ++i) {
      int id = rt::tiles().add(floor, 0, 0, 54, 54, 54.0 * (i % 10), 54.0 * (i / 10), 100);
      rt::Tile* t = rt::tiles().get(id);
      t->blend = i % 2 ? rt::c_black : rt::rgb(10, 10, 10);
      t->alpha = 0.6;
    }
    for (int i = 0; i < 60; ++i) {
      auto* w = rt::create<bench_wall>(54.0 * (i % 10), 54.0 * (i / 10) * 3 + 50);
      w->sprite_index = rt::spr(i % 2 ? "wall_up" : "wall_left");
      w->image_blend = rt::rgb(90, 230, 255);
    }
    for (int i = 0; i < 40; ++i) rt::create<bench_glow>(27 + 54.0 * (i % 10), 27 + 108.0 * (i / 10))->large = i % 4 == 0;
    rt::create<bench_gui>(0, 0);
  };
  g.rooms().add(r);
}

// Times `frame` over the iterations, then the copy on the same renderer, and reports the mean
// frame in copies (and how many pictures the renderer painted meanwhile).
void time_frames(benchmark::State& state, SDL_Renderer* sdl, const rt::sdl::SoftwareRenderer& renderer, const std::function<void()>& frame) {
  const long painted_before = renderer.textures_made();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    frame();
    SDL_RenderFlush(sdl);
  }
  const double total_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  state.counters["pictures_painted"] = static_cast<double>(renderer.textures_made() - painted_before);
  const double copy = bench::copy_ms(sdl);
  state.counters["copy_ms"] = copy;
  if (copy > 0 && state.iterations() > 0)
    state.counters["frame_in_copies"] = total_ms / static_cast<double>(state.iterations()) / copy;
  else
    state.SkipWithError("the copy could not be timed");
}

// One of the game's screens, reached as the game reaches it, by a player who reached level 30
// and finished the tutorial; after 200 frames the fade-in has cleared and every picture and
// glyph has been painted.
void BM_DrawScreenSoftware(benchmark::State& state, const char* room) {
  bench::start_sdl();
  bench::Output out;
  {
    rt::sdl::SoftwareRenderer renderer(out.sdl, true, out.surface);
    rt::HarnessOptions opts;
    opts.window_w = bench::kW;
    opts.window_h = bench::kH;
    rt::Harness h(vumbly_setup, opts);
    std::ofstream(h.save_dir() + "/game.ini")
        << "[count]\ncount=30\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
    game_state = GameState{};  // the save is loaded by the start-up; nothing left from a previous case
    h.set_renderer(&renderer);
    if (!h.start(room, vumbly_start_up)) {
      state.SkipWithError((std::string("no room ") + room).c_str());
      h.set_renderer(nullptr);
      return;
    }
    h.run(200);
    if (rt::room_name() != room) {
      state.SkipWithError((std::string(room) + " went on to " + rt::room_name()).c_str());
      h.set_renderer(nullptr);
      return;
    }
    time_frames(state, out.sdl, renderer, [] { rt::game().draw_frame(); });
    h.set_renderer(nullptr);
  }
}
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, title, "rm_start")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, tutorial, "room46")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, level70_wide_view, "room67")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, level_select, "rm_level_select1")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, level1, "room45")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, timed_level61, "room80")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, ending, "room_end")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawScreenSoftware, laser_level51, "room71")->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_DrawBusyFrameSoftware(benchmark::State& state) {
  bench::start_sdl();
  bench::Output out;
  {
    rt::sdl::SoftwareRenderer renderer(out.sdl, true, out.surface);
    rt::Harness h(setup);
    h.set_renderer(&renderer);
    h.enter("busy");
    h.run(2);  // paints the pictures and the glyphs
    time_frames(state, out.sdl, renderer, [] { rt::game().draw_frame(); });
    h.set_renderer(nullptr);
  }
}
BENCHMARK(BM_DrawBusyFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
