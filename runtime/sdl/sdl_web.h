// Web pages on the desktop: SDL_OpenURL hands the address to the system's browser.
#pragma once

#include <string>

namespace rt::sdl {
// An opener for rt::set_web_opener. False, with SDL's reason in `error`, when no browser could
// be started for the page.
bool open_url_in_browser(const std::string& url, std::string& error);
}  // namespace rt::sdl
