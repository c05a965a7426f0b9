// The desktop game: one window, 60 frames a second, until the window is closed.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/setup.h"
#include "runtime/ads.h"
#include "runtime/audio.h"
#include "runtime/game.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/sdl/sdl_audio.h"
#include "runtime/sdl/sdl_platform.h"
#include "runtime/sdl/sdl_renderer.h"
#include "runtime/sdl/sdl_web.h"
#include "runtime/web.h"

namespace {

// The installed data (<prefix>/share/vumbly/data beside <prefix>/bin) when there is one;
// otherwise the source tree's.
void choose_data_dir() {
  char* base = SDL_GetBasePath();
  if (!base) return;
  std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "vumbly" / "data";
  SDL_free(base);
  std::error_code ec;
  if (std::filesystem::is_directory(installed, ec)) rt::set_data_dir(std::filesystem::weakly_canonical(installed, ec).string());
}

int run() {
  rt::sdl::DesktopWindow window;
  std::string error;
  if (!window.open("Vumbly", error)) {
    std::fprintf(stderr, "vumbly: %s\n", error.c_str());
    return 1;
  }
  rt::sdl::SdlRenderer renderer(window.renderer(), false);
  rt::Game game;
  rt::set_game(&game);
  game.attach(rt::ads());
  rt::set_renderer(&renderer);
  game.random().randomize();
  vumbly_setup(game);
  rt::sdl::SdlAudio audio;  // after the set-up: it makes the sounds of the table
  rt::set_audio(&audio);
  rt::set_web_opener(rt::sdl::open_url_in_browser);
  if (game.rooms().count() == 0) {
    std::fprintf(stderr, "vumbly: the game has no rooms\n");
    rt::set_audio(nullptr);
    rt::set_renderer(nullptr);
    rt::set_game(nullptr);
    return 1;
  }

  rt::InputCollector input;
  rt::sdl::EventTranslator events(input, renderer, window.window());
  game.start(0);

  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / 60;
  Uint64 prev = SDL_GetPerformanceCounter();
  Uint64 next = prev + period;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!events.handle(e)) running = false;
    if (!running) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = double(now - prev) / double(freq);
    prev = now;
    game.frame(elapsed, input.take());
    // Sleep until the next frame's turn (to the millisecond: waiting out the rest by polling the
    // clock would keep a core busy); after a long stall, start counting afresh.
    now = SDL_GetPerformanceCounter();
    if (now > next + 5 * period) next = now;
    if (now < next) {
      const Uint64 left_ms = (next - now) * 1000 / freq;
      if (left_ms > 0) SDL_Delay(static_cast<Uint32>(left_ms));
    }
    next += period;
  }
  rt::set_audio(nullptr);
  rt::set_renderer(nullptr);
  rt::set_game(nullptr);
  return 0;
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vumbly: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  choose_data_dir();
  int rc = run();
  SDL_Quit();
  return rc;
}
