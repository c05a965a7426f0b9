// The debug log: one line per message, to standard error, also kept in memory (the newest
// lines only) so tests and tools can read it back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
// Line breaks and other control characters inside a message are written as spaces, so every
// message stays one line.
void debug_log(std::string_view line);
const std::vector<std::string>& debug_log_lines();
void debug_log_clear();
void debug_log_set_quiet(bool quiet);  // keep lines in memory only
}  // namespace rt
