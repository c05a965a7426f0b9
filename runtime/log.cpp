/*
 * Cleans each message, prints it unless quiet, and appends it to one process-wide list that the
 * other functions read, clear or silence.
 */
#include "runtime/log.h"

#include <cstdio>

namespace rt {
namespace {
struct Log {
  std::vector<std::string> lines;
  bool quiet = false;
};
Log& log() {
  static Log l;
  return l;
}
constexpr size_t kKeep = 2000;  // when full, the older half is dropped
}  // namespace

void debug_log(std::string_view line) {
  Log& l = log();
  // At 2000 lines the oldest 1000 go in one erase, so the next thousand appends shift nothing.
  if (l.lines.size() >= kKeep) l.lines.erase(l.lines.begin(), l.lines.begin() + kKeep / 2);
  std::string text(line);
  for (char& c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) c = ' ';
  if (!l.quiet) std::fprintf(stderr, "%s\n", text.c_str());
  l.lines.push_back(std::move(text));
}
const std::vector<std::string>& debug_log_lines() { return log().lines; }
void debug_log_clear() { log().lines.clear(); }
void debug_log_set_quiet(bool quiet) { log().quiet = quiet; }
}  // namespace rt
