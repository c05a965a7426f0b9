// The desktop game: one window, 60 frames a second, until the window is closed.
//
//   vumbly [--room NAME]
//   vumbly --help | --version
//
// One copy runs per save area: a second one says so and ends (status 1). A bad command line
// ends with status 2, a window or SDL that cannot start with 1.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/setup.h"
#include "build_settings.h"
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

// Another copy holds the save area: said on stderr and, where there is a display, in a message
// box (the dummy and offscreen video drivers have none).
void say_already_running() {
  const std::string text = "Vumbly is already running with the save area " + rt::save_dir() +
                           ".\nOnly one copy can play at a time; close the other one first.";
  std::fprintf(stderr, "vumbly: %s\n", text.c_str());
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view d = driver ? driver : "";
  if (!d.empty() && d != "dummy" && d != "offscreen")
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vumbly", text.c_str(), nullptr);
}

// Plays the game from the splash, or from `room` (by name) as if the game had been started and
// had reached it.
int run(const std::string& room) {
  rt::Game game;
  rt::set_game(&game);
  game.attach(rt::ads());
  game.random().randomize();
  vumbly_setup(game);
  auto leave = [](int rc) {
    rt::set_audio(nullptr);
    rt::set_renderer(nullptr);
    rt::set_game(nullptr);
    return rc;
  };
  if (game.rooms().count() == 0) {
    std::fprintf(stderr, "vumbly: the game has no rooms\n");
    return leave(1);
  }
  const int first = room.empty() ? 0 : game.rooms().find(room);
  if (first < 0) {
    std::fprintf(stderr, "vumbly: unknown room '%s'\n", room.c_str());
    return leave(2);
  }

  rt::sdl::DesktopWindow window;
  std::string error;
  if (!window.open("Vumbly", error)) {
    std::fprintf(stderr, "vumbly: %s\n", error.c_str());
    return leave(1);
  }
  const std::unique_ptr<rt::sdl::SdlRenderer> desktop_renderer = rt::sdl::make_renderer(window.renderer(), false);
  rt::sdl::SdlRenderer& renderer = *desktop_renderer;
  rt::set_renderer(&renderer);
  rt::sdl::SdlAudio audio;  // after the set-up: it makes the sounds of the table
  rt::set_audio(&audio);
  rt::set_web_opener(rt::sdl::open_url_in_browser);

  rt::InputCollector input;
  rt::sdl::EventTranslator events(input, renderer, window.window());
  // What the first room does at the start, without its splash, then the room itself (the first
  // room does its own start-up).
  if (first != 0) vumbly_start_up(first);
  game.start(first);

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
  return leave(0);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (cl.action) {
    case CommandLine::Action::help:
      std::fputs(command_line_usage(), stdout);
      return 0;
    case CommandLine::Action::version:
      std::printf("%s %s\n", build_settings::app_name, build_settings::app_version);
      return 0;
    case CommandLine::Action::refuse:
      std::fprintf(stderr, "vumbly: %s\n%s", cl.error.c_str(), command_line_usage());
      return 2;
    case CommandLine::Action::play:
      break;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vumbly: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 1;
  if (lock_save_area()) {
    choose_data_dir();
    rc = run(cl.room);
  } else {
    say_already_running();
  }
  SDL_Quit();
  return rc;
}
