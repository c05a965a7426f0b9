// Time to draw one frame of a busy level-like scene with the software renderer at 576 x 1024
// (what screenshots use, and the desktop's fallback): 200 floor tiles, 60 glowing walls drawn
// additively, 40 glowing effects (30 drawn like a collectible: its picture and a soft glow;
// 10 like the gate: a large glow and a turned one), a ribbon and two lines of text. The aim
// is under 4 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "art/art.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "runtime/sdl/sdl_renderer.h"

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

void BM_DrawBusyFrameSoftware(benchmark::State& state) {
  rt::debug_log_set_quiet(true);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 576, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    rt::sdl::SdlRenderer renderer(sdl, true);
    rt::Harness h(setup);
    h.set_renderer(&renderer);
    h.enter("busy");
    h.run(2);  // paints the pictures and the glyphs
    for (auto _ : state) {
      rt::game().draw_frame();
      SDL_RenderFlush(sdl);
    }
    h.set_renderer(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawBusyFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
