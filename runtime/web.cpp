#include "runtime/web.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "runtime/log.h"

extern char** environ;

namespace rt {
namespace {
constexpr std::size_t kMaxUrl = 2048;

struct Web {
  bool dry_run = false;
  std::vector<std::string> opened;
  std::vector<pid_t> children;  // reaped as they finish
};
Web& web() {
  static Web w;
  return w;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

void reap_children() {
  auto& kids = web().children;
  for (std::size_t i = 0; i < kids.size();) {
    int status = 0;
    const pid_t r = ::waitpid(kids[i], &status, WNOHANG);
    if (r == kids[i] || (r < 0 && errno == ECHILD)) kids.erase(kids.begin() + static_cast<long>(i));
    else ++i;
  }
}
}  // namespace

bool web_url_allowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrl) return false;
  std::size_t rest;
  if (starts_with_nocase(url, "https://")) rest = 8;
  else if (starts_with_nocase(url, "http://")) rest = 7;
  else return false;
  // A host must follow the scheme.
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool open_url(std::string_view url) {
  reap_children();
  if (!web_url_allowed(url)) {
    debug_log("refused to open a web address that is not a plain http or https address");
    return false;
  }
  Web& w = web();
  std::string address(url);
  if (w.dry_run || std::getenv("CI") != nullptr) {
    w.opened.push_back(std::move(address));
    return true;
  }
  char prog[] = "xdg-open";
  char* argv[] = {prog, address.data(), nullptr};
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (err != 0) {
    debug_log(std::string("could not start xdg-open: ") + std::strerror(err));
    return false;
  }
  w.children.push_back(pid);
  w.opened.push_back(std::move(address));
  return true;
}

void set_web_dry_run(bool dry_run) { web().dry_run = dry_run; }
const std::vector<std::string>& opened_urls() { return web().opened; }
void clear_opened_urls() { web().opened.clear(); }
}  // namespace rt
