/*
 * Checks a web address, records it and hands it to the installed opener. The opener and the record
 * share one object that lasts for the whole run.
 */
#include "runtime/web.h"

#include "runtime/log.h"

namespace rt {
namespace {
constexpr std::size_t kMaxUrl = 2048;

struct Web {
  WebOpener opener;
  std::vector<std::string> opened;
};
Web& web() {
  static Web w;
  return w;
}

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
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
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below;
    // unsigned, they pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool open_url(std::string_view url) {
  if (!web_url_allowed(url)) {
    debug_log("refused to open a web address that is not a plain http or https address");
    return false;
  }
  Web& w = web();
  std::string address(url);
  // Recorded before the opener runs, so an address it fails to open stays listed.
  w.opened.push_back(address);
  if (!w.opener) return true;
  std::string error;
  if (w.opener(address, error)) return true;
  debug_log("could not open the web page " + address + (error.empty() ? std::string() : ": " + error));
  return false;
}

void set_web_opener(WebOpener opener) { web().opener = std::move(opener); }
const std::vector<std::string>& opened_urls() { return web().opened; }
void clear_opened_urls() { web().opened.clear(); }
}  // namespace rt
