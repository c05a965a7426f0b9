// vumbly-author: generates, checks and tabulates the game's levels.
//
//   vumbly-author generate DATA_DIR [ROOM...]   write every room's level and hint file
//   vumbly-author table DATA_DIR                solve every shipped level, print one table
//   vumbly-author check FILE ROOM               check one level file against its room's rules
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/author/data.h"

using namespace author;

namespace {

// Returns 2, so that scripts can tell a wrong command line from a failed run, which exits with 1.
int usage() {
  std::fprintf(stderr,
               "usage: vumbly-author generate DATA_DIR [ROOM...]\n"
               "       vumbly-author table DATA_DIR\n"
               "       vumbly-author check FILE ROOM\n");
  return 2;
}

// hardware_concurrency may return 0 when the count is not known, hence the floor of 1.
unsigned threads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string cmd = argv[1];
  if (cmd == "generate") {
    std::vector<const RoomRecord*> list;
    for (int i = 3; i < argc; ++i) {
      const RoomRecord* r = find_room(argv[i]);
      if (!r) { std::fprintf(stderr, "vumbly-author: no room %s in the level room table\n", argv[i]); return 1; }
      list.push_back(r);
    }
    if (list.empty())
      list = rooms();
    const auto results = generate_rooms(list, threads());
    std::string err;
    if (!write_data(argv[2], results, err)) { std::fprintf(stderr, "vumbly-author: %s\n", err.c_str()); return 1; }
    std::printf("wrote %zu rooms to %s\n", results.size(), argv[2]);
    return 0;
  }
  if (cmd == "table") {
    const auto rows = read_table(argv[2], threads());
    std::fputs(format_table(rows).c_str(), stdout);
    for (const TableRow& r : rows)
      if (!r.error.empty()) return 1;
    return 0;
  }
  if (cmd == "check" && argc == 4) {
    const RoomRecord* room = find_room(argv[3]);
    if (!room) { std::fprintf(stderr, "vumbly-author: no room %s in the level room table\n", argv[3]); return 1; }
    std::string err;
    auto lv = load_level_file(argv[2], *room, err);
    if (!lv) { std::fprintf(stderr, "vumbly-author: %s\n", err.c_str()); return 1; }
    const Solution s = solve(lv->board, first_move(*room));
    const std::string e = check_level(*lv, *room, s);
    if (!e.empty()) { std::fprintf(stderr, "vumbly-author: %s: %s\n", argv[2], e.c_str()); return 1; }
    for (const std::string& row : board_text(lv->board)) std::printf("  %s\n", row.c_str());
    std::printf("%s: %zu moves %s, %zu states, %zu dead ends\n", argv[2], s.moves.size(), moves_text(s.moves).c_str(),
                s.states, s.dead_ends);
    return 0;
  }
  return usage();
}
