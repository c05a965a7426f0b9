// The debug log: one line per message, to standard error, also kept in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
void debug_log(std::string_view line);
const std::vector<std::string>& debug_log_lines();
void debug_log_clear();
void debug_log_set_quiet(bool quiet);  // keep lines in memory only
}  // namespace rt
