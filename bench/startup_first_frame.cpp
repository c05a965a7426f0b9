// Start-up to the first presented frame, the way the desktop game starts, without a display
// (the software renderer on a surface, the dummy audio driver): the game's set-up with all
// its pictures and sounds registered, the sound backend opening and starting its synthesis,
// the first room entered and its first frame drawn and presented. The aim is under 150 ms.
// A second figure waits for every sound to be synthesised as well.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/setup.h"
#include "runtime/ads.h"
#include "runtime/game.h"
#include "runtime/log.h"
#include "runtime/sdl/sdl_audio.h"
#include "runtime/sdl/sdl_renderer.h"

namespace {

// Seconds from nothing to the first presented frame (and, when asked, to every sound made).
double start_once(bool wait_for_sounds) {
  auto t0 = std::chrono::steady_clock::now();
  double took = 0;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 576, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    const auto renderer = rt::sdl::make_renderer(sdl, true, surface);
    rt::Game game;
    rt::set_game(&game);
    game.attach(rt::ads());
    rt::set_renderer(renderer.get());
    vumbly_setup(game);
    rt::sdl::SdlAudio audio;
    rt::set_audio(&audio);
    game.start(0);
    game.frame(1.0 / 60, rt::InputFrame{});
    SDL_RenderFlush(sdl);
    if (wait_for_sounds) audio.wait_ready();
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rt::set_audio(nullptr);
    rt::set_renderer(nullptr);
    rt::set_game(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  return took;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  rt::debug_log_set_quiet(true);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) state.SetIterationTime(start_once(state.range(0) != 0));
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->ArgName("all_sounds")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
