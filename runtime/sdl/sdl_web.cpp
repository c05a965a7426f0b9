#include "runtime/sdl/sdl_web.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define VUMBLY_WEB_XDG_OPEN 1
#endif

namespace rt::sdl {
namespace {
#ifdef VUMBLY_WEB_XDG_OPEN
// SDL hands the page to xdg-open from a process of its own and reports success before it knows
// whether xdg-open could be started at all, so a missing one is looked for here.
bool xdg_open_found() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/bin:/usr/bin";  // the search path when PATH is unset
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    if (dir.empty()) dir = ".";  // an empty entry is the working directory
    std::string candidate(dir);
    candidate.append("/xdg-open");
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}
#endif
}  // namespace

bool open_url_in_browser(const std::string& url, std::string& error) {
#ifdef VUMBLY_WEB_XDG_OPEN
  if (!xdg_open_found()) {
    error = "xdg-open is not installed";
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}
}  // namespace rt::sdl
