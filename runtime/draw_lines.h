/*
 * Splits text in two passes, first at hard breaks, then by filling rows word by word as far as
 * width_of allows.
 */
#pragma once
// Line breaking for shown texts (see text_lines in draw.h).
#include <string>
#include <string_view>
#include <vector>

namespace rt {

template <class WidthOf>
std::vector<std::string> text_lines(std::string_view text, double wrap, WidthOf width_of) {
  std::vector<std::string> hard;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      cur += '#';
      ++i;
    } else if (ch == '#' || ch == '\n') {
      hard.push_back(cur);
      cur.clear();
    } else if (ch != '\r') {
      cur += ch;
    }
  }
  // The last piece is kept even when empty, so "" gives one line and "a#" gives two.
  hard.push_back(cur);
  if (wrap <= 0) return hard;

  std::vector<std::string> out;
  for (const std::string& line : hard) {
    std::string row;
    size_t pos = 0;
    while (pos <= line.size()) {
      size_t sp = line.find(' ', pos);
      std::string word = line.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
      // An empty row takes the word without a space, so leading spaces are dropped.
      std::string trial = row.empty() ? word : row + " " + word;
      // A single word wider than wrap keeps its own row and is never cut.
      if (!row.empty() && width_of(trial) > wrap) {
        out.push_back(row);
        row = word;
      } else {
        row = trial;
      }
      if (sp == std::string::npos) break;
      pos = sp + 1;
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace rt
