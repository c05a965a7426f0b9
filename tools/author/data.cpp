/*
 * Makes the levels for a list of rooms, writes them with their hints as text files, and reads such
 * files back into a table that shows how each level plays. Generating and reading both spread the
 * rooms over threads; each room writes only to its own slot of a vector sized beforehand, so the
 * results need no lock and keep the list's order. A room that fails carries its error text in its
 * result: write_data stops at the first one, while format_table prints it as a row and goes on.
 */
#include "tools/author/data.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

namespace author {

namespace {

// Calls f once for each index below n, in no fixed order, and returns when all calls are done. f
// must not throw, since an exception that leaves a thread's function ends the program.
template <typename F>
void parallel_for(std::size_t n, unsigned threads, F&& f) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  // There is at least one thread and, beyond that, no more than there are items: 3 items with 8
  // threads allowed start 3. With n at 0 the single thread finds no index and ends.
  const unsigned t = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(n)));
  for (unsigned k = 0; k < t; ++k)
    pool.emplace_back([&] {
      // The atomic increment gives each index to one thread, and a thread that finishes early
      // takes the next one, so a slow room does not hold up the rest.
      for (std::size_t i = next++; i < n; i = next++) f(i);
    });
  // The threads use next, n and f by reference, so they must end before this function returns.
  for (auto& th : pool) th.join();
}

}  // namespace

std::vector<RoomResult> generate_rooms(const std::vector<const RoomRecord*>& list, unsigned threads) {
  std::vector<RoomResult> out(list.size());
  parallel_for(list.size(), threads, [&](std::size_t i) {
    out[i].room = list[i];
    const Plan p = plan_for(*list[i]);
    out[i].made = generate(p);
    if (!out[i].made) out[i].error = std::string(list[i]->name) + ": no candidate met every rule";
    else {
      const std::string e = check_level(out[i].made->level, *list[i], out[i].made->solution);
      // An empty text from check_level means the level passed. Otherwise made is cleared as well,
      // because write_data goes by made to decide whether a room can be written.
      if (!e.empty()) { out[i].error = std::string(list[i]->name) + ": " + e; out[i].made.reset(); }
    }
  });
  return out;
}

bool write_data(const std::string& dir, const std::vector<RoomResult>& results, std::string& error) {
  std::error_code ec;
  // A directory that already exists is no error but makes the call return false, so ec is tested
  // and not the return value.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": cannot be made: " + ec.message();
    return false;
  }
  for (const RoomResult& r : results) {
    // Files of the rooms before the failed one have been written by now and stay on disk.
    if (!r.made) { error = r.error; return false; }
    const std::string level = write_level_text(level_records(r.made->level));
    if (!write_text_file(dir + "/" + r.room->level_file, level)) {
      error = dir + "/" + r.room->level_file + ": cannot be written";
      return false;
    }
    if (r.room->has_hint()) {
      auto hint = write_hint_text(r.made->solution.moves, error);
      if (!hint) return false;
      if (!write_text_file(dir + "/" + r.room->hint_file, *hint)) {
        error = dir + "/" + r.room->hint_file + ": cannot be written";
        return false;
      }
    }
  }
  if (!write_text_file(dir + "/game_world.ini", write_level_text(test_room_records()))) {
    error = dir + "/game_world.ini: cannot be written";
    return false;
  }
  return true;
}

std::string mechanics_of(const Level& lv) {
  const Board& b = lv.board;
  bool blocks = false;
  for (Cell c : b.cells) blocks |= c == Cell::block;
  std::string m;
  auto add = [&](const std::string& s) { m += (m.empty() ? "" : "+") + s; };
  if (blocks) add("blocks");
  bool single = false, seven = false;
  int reusable = 0;
  for (const PortalPair& p : b.portals) {
    // Pair 1 counts as single and every other pair as reusable, pair 7 included: blocks, a pair 7
    // and a timer give "blocks+portals+pair7+timer".
    if (p.pair == 1) single = true;
    else ++reusable;
    if (p.pair == 7) seven = true;
  }
  if (reusable) add("portals");
  if (single) add("single");
  if (seven) add("pair7");
  if (!b.lasers.empty()) add("lasers");
  if (lv.timed) add("timer");
  return m.empty() ? "plain" : m;
}

std::vector<TableRow> read_table(const std::string& dir, unsigned threads) {
  const auto& list = rooms();
  std::vector<TableRow> rows(list.size());
  parallel_for(list.size(), threads, [&](std::size_t i) {
    TableRow& row = rows[i];
    const RoomRecord& room = *list[i];
    row.room = &room;
    std::string err;
    auto lv = load_level_file(dir + "/" + room.level_file, room, err);
    // Leaves only this room's call; the other rows are still filled.
    if (!lv) { row.error = err; return; }
    row.mechanics = mechanics_of(*lv);
    // The level is solved anew from the file, so the table does not depend on what the generator
    // found.
    row.solution = solve(lv->board, first_move(room));
    const std::string e = check_level(*lv, room, row.solution);
    // No return here: the hint is still read, so that hint_moves is filled for a level that failed
    // its check.
    if (!e.empty()) row.error = dir + "/" + room.level_file + ": " + e;
    if (room.has_hint()) {
      auto h = read_hint_file(dir + "/" + room.hint_file, err);
      if (!h) { row.error = err; return; }
      row.hint_moves = static_cast<int>(h->size());
      // The hint is judged only against a level that passed. It may differ from the solver's moves
      // but must win in the same number of them.
      if (row.error.empty() && row.solution.solvable) {
        State end;
        if (play(lv->board, *h, &end) != Outcome::won) row.error = dir + "/" + room.hint_file + ": the hint does not win";
        else if (h->size() != row.solution.moves.size())
          row.error = dir + "/" + room.hint_file + ": the hint is not a shortest solution";
      }
    }
  });
  return rows;
}

std::string format_table(const std::vector<TableRow>& rows) {
  std::ostringstream o;
  char line[256];
  std::snprintf(line, sizeof line, "%-5s %-7s %-17s %-30s %5s %8s %9s  %s\n", "level", "room", "file", "mechanics",
                "moves", "states", "dead ends", "solution");
  o << line;
  for (const TableRow& r : rows) {
    // Level 0 is shown as a dash.
    const std::string lvl = r.room->level ? std::to_string(r.room->level) : "-";
    if (!r.error.empty()) {
      std::snprintf(line, sizeof line, "%-5s %-7s %-17s ERROR %s\n", lvl.c_str(), r.room->name,
                    r.room->level_file, r.error.c_str());
      o << line;
      continue;
    }
    // The column widths must match those of the heading above, or the table goes out of line.
    std::snprintf(line, sizeof line, "%-5s %-7s %-17s %-30s %5zu %8zu %9zu  %s\n", lvl.c_str(), r.room->name,
                  r.room->level_file, r.mechanics.c_str(), r.solution.moves.size(), r.solution.states,
                  r.solution.dead_ends, moves_text(r.solution.moves).c_str());
    o << line;
  }
  return o.str();
}

}  // namespace author
