// The desktop game's command line.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  enum class Action { play, help, version, refuse };
  Action action = Action::play;
  std::string room;   // --room NAME: start in that room; empty: with the splash
  std::string error;  // what was wrong, for refuse
};

// Reads the arguments after the program's name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The usage text, one line per option.
const char* command_line_usage();
