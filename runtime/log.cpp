#include "runtime/log.h"

#include <cstdio>

namespace rt {
namespace {
struct Log {
  std::vector<std::string> lines;
  bool quiet = false;
};
Log& log() { static Log l; return l; }
constexpr size_t kKeep = 2000;
}  // namespace

void debug_log(std::string_view line) {
  Log& l = log();
  if (l.lines.size() >= kKeep) l.lines.erase(l.lines.begin(), l.lines.begin() + kKeep / 2);
  l.lines.emplace_back(line);
  if (!l.quiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
const std::vector<std::string>& debug_log_lines() { return log().lines; }
void debug_log_clear() { log().lines.clear(); }
void debug_log_set_quiet(bool quiet) { log().quiet = quiet; }
}  // namespace rt
