// Opening a web page in the system browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
// Opens an http:// or https:// address with xdg-open, started directly (never through a shell).
// Refuses anything else, addresses with spaces or control characters, and very long ones.
// With the environment variable CI set, or after set_web_dry_run(true), nothing is started and
// the address is only recorded. Returns true when the address was opened (or recorded).
bool open_url(std::string_view url);
bool web_url_allowed(std::string_view url);
void set_web_dry_run(bool dry_run);
// Every address opened or recorded so far, oldest first.
const std::vector<std::string>& opened_urls();
void clear_opened_urls();
}  // namespace rt
