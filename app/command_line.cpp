/*
 * Turns the arguments into one CommandLine, reading from left to right. The first help, version or
 * error ends the reading, so what follows it goes unseen: "--help --bad" shows the help.
 */
#include "app/command_line.h"

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  auto refuse = [&cl](std::string why) {
    // Drops what was read so far, so a room named before the bad argument does not survive into
    // the refusal.
    cl = CommandLine{};
    cl.action = CommandLine::Action::refuse;
    cl.error = std::move(why);
    return cl;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      cl.action = CommandLine::Action::help;
      return cl;
    }
    if (a == "--version") {
      cl.action = CommandLine::Action::version;
      return cl;
    }
    if (a == "--room") {
      // An empty name is refused like a missing one, since an empty room means the splash.
      if (i + 1 >= args.size() || args[i + 1].empty()) return refuse("--room needs a room's name");
      cl.room = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return refuse("unknown option '" + a + "'");
    } else {
      return refuse("unexpected argument '" + a + "'");
    }
  }
  return cl;
}

const char* command_line_usage() {
  return "usage: vumbly [--room NAME]\n"
         "       vumbly --help | --version\n"
         "\n"
         "  --room NAME  start in the room NAME (a level such as room45, or the level editor\n"
         "               room_create, its menu room_menu, the test room room_main), as if the\n"
         "               game had been started and had reached it\n"
         "  --help       show this text\n"
         "  --version    show the game's version\n";
}
