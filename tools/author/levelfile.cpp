#include "tools/author/levelfile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "runtime/kvfile.h"

namespace author {

namespace {

// A key's index here is its slot in the reader's values array, and the slots fill Record by
// position. The order must therefore match Record's fields, image_yscale before image_xscale.
const char* const kKeys[] = {"x", "y", "image_index", "image_yscale", "image_xscale",
                             "vert", "hor", "port_number", "timer"};

// Takes a one-based number, so the first record of a file is "record 1" in messages.
std::string rec(int i) { return "record " + std::to_string(i) + ": "; }

using CellKey = std::pair<int, int>;  // room column, row
// The sides run clockwise, so (s + 2) % 4 is the side opposite s: top 0 pairs with bottom 2, right
// 1 with left 3. The wall check relies on this.
enum Side { s_up, s_right, s_down, s_left };
// The names are indexed by Side and must keep its order.
const char* side_name(int s) {
  static const char* n[] = {"top", "right", "bottom", "left"};
  return n[s];
}
// Rows grow downward, so up lowers the row. The result may lie off the board or be negative, which
// is harmless because callers look it up in sets and maps instead of indexing an array.
CellKey neighbour(CellKey c, int side) {
  switch (side) {
    case s_up: return {c.first, c.second - 1};
    case s_right: return {c.first + 1, c.second};
    case s_down: return {c.first, c.second + 1};
    default: return {c.first - 1, c.second};
  }
}

}  // namespace

// ordered_json writes keys in the order they are assigned, where the plain json type would sort
// them by name. The assignments below therefore fix the key order in the file.
std::string write_level_text(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) {
    nlohmann::ordered_json o;
    o["x"] = r.x;
    o["y"] = r.y;
    o["image_index"] = r.image_index;
    o["image_yscale"] = r.image_yscale;
    o["image_xscale"] = r.image_xscale;
    o["vert"] = r.vert;
    o["hor"] = r.hor;
    o["port_number"] = r.port_number;
    o["timer"] = r.timer;
    // dump() without an indent puts the object on one line, which read_level_text needs because it
    // refuses line breaks.
    out += o.dump();
    out += '|';
  }
  return out;
}

// Splits the text at the bars and parses each piece by itself. Empty text gives an empty list and
// no error here; level_from_records then refuses it for having no square.
std::optional<std::vector<Record>> read_level_text(const std::string& text, std::string& error) {
  const std::size_t nl = text.find_first_of("\r\n");
  // Even a line break at the very end is refused, so a file saved by an editor that adds one does
  // not pass.
  if (nl != std::string::npos) {
    error = "a line break at character " + std::to_string(nl + 1) +
            ": the game reads only the first line, and the editor writes none";
    return std::nullopt;
  }
  std::vector<Record> out;
  std::size_t at = 0;
  int index = 0;
  while (at < text.size()) {
    ++index;
    // The split comes before the JSON parse, so a bar inside a quoted string would end the record
    // too. The format holds nothing but numbers, so its own records contain no such bar.
    const std::size_t bar = text.find('|', at);
    if (bar == std::string::npos) {
      error = rec(index) + "no \"|\" after it: the game drops a record without one";
      return std::nullopt;
    }
    const std::string piece = text.substr(at, bar - at);
    at = bar + 1;
    // The last argument turns exceptions off; bad JSON comes back as a discarded value and is
    // reported with its record number below.
    nlohmann::json j = nlohmann::json::parse(piece, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = rec(index) + "not a JSON object";
      return std::nullopt;
    }
    int values[9];
    for (int k = 0; k < 9; ++k) {
      auto it = j.find(kKeys[k]);
      if (it == j.end()) {
        error = rec(index) + "key \"" + kKeys[k] + "\" is missing";
        return std::nullopt;
      }
      if (!it->is_number()) {
        error = rec(index) + "key \"" + kKeys[k] + "\" is not a number";
        return std::nullopt;
      }
      const double v = it->get<double>();
      // Comparing with the truncated value accepts 3.0, which JSON readers may deliver as a
      // floating number, and refuses 3.5.
      if (v != static_cast<double>(static_cast<int>(v))) {
        error = rec(index) + "key \"" + kKeys[k] + "\" is not a whole number";
        return std::nullopt;
      }
      values[k] = static_cast<int>(v);
    }
    // All nine keys have been found by now, so a different size can only mean extra keys.
    if (j.size() != 9) {
      error = rec(index) + "holds keys beyond the nine of the format";
      return std::nullopt;
    }
    out.push_back(Record{values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                         values[7], values[8]});
  }
  return out;
}

// Turns the board's row-major cell indices into room pixels, shifted by the level's c0 and r0.
// Floors and walls are not stored in the board as pieces; they are derived here from the cells
// that are not outside. The board needs a valid start and goal.
std::vector<Record> level_records(const Level& lv) {
  const Board& b = lv.board;
  std::vector<Record> out;
  // Gives the top-left pixel of a cell. On a board 5 wide with c0 3 and r0 7, cell 11 is column 1,
  // row 2, so it becomes room cell (4, 9) and, on the 54-pixel grid, position (216, 486).
  auto corner = [&](int i, int code) {
    Record r;
    r.x = kCell * (lv.c0 + i % b.w);
    r.y = kCell * (lv.r0 + i / b.w);
    r.image_index = code;
    return r;
  };
  Record sq = corner(b.start, kPlayer);
  // The square's record holds the centre of its cell, where other pieces hold the corner. 27 is
  // half a cell, and level_from_records takes it off again.
  sq.x += 27;
  sq.y += 27;
  out.push_back(sq);
  for (int r : b.rubes) out.push_back(corner(r, kRube));
  Record goal = corner(b.goal, kGoal);
  goal.timer = lv.timed ? 1 : 0;
  out.push_back(goal);
  for (const PortalPair& p : b.portals)
    for (int e : {p.a, p.b}) {
      Record r = corner(e, kPortal);
      // Pairs count from 1 in the board and from 0 in the file; the reader adds the 1 back.
      r.port_number = p.pair - 1;
      out.push_back(r);
    }
  for (int i = 0; i < b.w * b.h; ++i)
    if (b.cell(i) == Cell::block) out.push_back(corner(i, kMoveBlock));
  for (const Laser& l : b.lasers) {
    Record r = corner(l.cell, kLaser);
    r.port_number = l.kind;
    out.push_back(r);
  }
  // The bounds test comes first because the wall scan asks about cells one step outside the board.
  // A move block counts as region, so floor is laid under it, as level_from_records demands.
  auto region = [&](int c, int r) { return b.inside(c, r) && b.cell(b.at(c, r)) != Cell::outside; };
  for (int r = 0; r < b.h; ++r)
    for (int c = 0; c < b.w;) {
      // Joins neighbouring cells of a row into one floor record. A row reading floor, floor,
      // outside, floor gives a record of length 2 at column 0 and one of length 1 at column 3.
      if (!region(c, r)) { ++c; continue; }
      int e = c;
      while (e < b.w && region(e, r)) ++e;
      Record f;
      f.x = kCell * (lv.c0 + c);
      f.y = kCell * (lv.r0 + r);
      f.image_index = kFloor;
      f.image_xscale = e - c;
      out.push_back(f);
      c = e;
    }
  // Walls stand in the cells around the board, each lining the face that touches it. Where two
  // walls meet at an outer corner of the board, one of them carries the corner cap that fills
  // the gap between them: the horizontal wall when its flag is free, else the vertical one.
  std::set<std::pair<int, int>> capped;  // grid points
  // Here c and r name the first outside cell of a run, and len its length in cells. Horizontal
  // walls record the corners they cap in capped, and vertical walls look there, so the horizontal
  // ones must be made first.
  auto wall = [&](int code, int c, int r, int len, bool horizontal) {
    Record w;
    w.x = kCell * (lv.c0 + c);
    w.y = kCell * (lv.r0 + r);
    w.image_index = code;
    if (horizontal) {
      w.image_xscale = len;
      // The code names the side of the wall that faces the board, not its place: a kWallDown wall
      // lies above the board and looks down on it. py is the grid line between wall and board.
      const int dr = code == kWallDown ? 1 : -1;
      const int py = code == kWallDown ? r + 1 : r;
      // An end is an outer corner when neither the next cell along the wall nor the one beside it
      // on the board's side belongs to the region. At an inner corner one of the two does, and no
      // cap is wanted.
      const bool left_open = !region(c - 1, r + dr) && !region(c - 1, r);
      const bool right_open = !region(c + len, r + dr) && !region(c + len, r);
      // Top walls take their left corner first, bottom walls their right, so a plain rectangle
      // gets all four corners capped (the side walls take the other two).
      const bool left_first = code == kWallDown;
      if (left_open && (left_first || !right_open)) { w.hor = 1; capped.insert({c, py}); }
      else if (right_open) { w.hor = 2; capped.insert({c + len, py}); }
    } else {
      w.image_yscale = len;
      const int dc = code == kWallRight ? 1 : -1;
      const int px = code == kWallRight ? c + 1 : c;
      // On a plain board 5 wide and 6 high, the top wall has capped (0, 0) and the bottom wall (5,
      // 6). The wall on the left finds its top taken and caps (0, 6), and the wall on the right
      // caps (5, 0).
      const bool top_open = !region(c + dc, r - 1) && !region(c, r - 1) && !capped.count({px, r});
      const bool bottom_open = !region(c + dc, r + len) && !region(c, r + len) && !capped.count({px, r + len});
      if (top_open) { w.vert = 1; capped.insert({px, r}); }
      else if (bottom_open) { w.vert = 2; capped.insert({px, r + len}); }
    }
    out.push_back(w);
  };
  // Rows -1 and b.h are the ring around the board; the rows between them catch holes and notches.
  // An outside cell with board both above and below gets a wall of each code.
  for (int r = -1; r <= b.h; ++r)
    for (int code : {kWallDown, kWallUp}) {
      const int dr = code == kWallDown ? 1 : -1;
      for (int c = 0; c < b.w;) {
        auto lines = [&](int cc) { return !region(cc, r) && region(cc, r + dr); };
        if (!lines(c)) { ++c; continue; }
        int e = c;
        while (e < b.w && lines(e)) ++e;
        wall(code, c, r, e - c, true);
        c = e;
      }
    }
  // Must follow the horizontal pass, whose entries in capped decide which ends are still free.
  for (int c = -1; c <= b.w; ++c)
    for (int code : {kWallRight, kWallLeft}) {
      const int dc = code == kWallRight ? 1 : -1;
      for (int r = 0; r < b.h;) {
        auto lines = [&](int rr) { return !region(c, rr) && region(c + dc, rr); };
        if (!lines(r)) { ++r; continue; }
        int e = r;
        while (e < b.h && lines(e)) ++e;
        wall(code, c, r, e - r, false);
        r = e;
      }
    }
  // Scenery keeps its room pixels from the file, so it is not shifted by c0 and r0.
  for (const Record& s : lv.scenery) out.push_back(s);
  return out;
}

bool fits_room(const Level& lv, const RoomRecord& room, std::string& error) {
  const Board& b = lv.board;
  int cmin = 1 << 20, cmax = -(1 << 20), rmin = 1 << 20, rmax = -(1 << 20);
  for (int i = 0; i < b.w * b.h; ++i)
    if (b.cell(i) != Cell::outside) {
      cmin = std::min(cmin, lv.c0 + i % b.w);
      cmax = std::max(cmax, lv.c0 + i % b.w);
      rmin = std::min(rmin, lv.r0 + i / b.w);
      rmax = std::max(rmax, lv.r0 + i / b.w);
    }
  if (cmin > cmax) {
    error = "the board has no floor";
    return false;
  }
  struct V { int x, y, w, h; };
  // The view with the controller at x 360; boards also keep inside the view whose left edge
  // is at 0, so they stay framed wherever the room's controller stands.
  const RoomView view = room_view(room);
  const bool zooms = room.tutorial == TutorialStep::first;
  std::vector<V> views = {{view.x, view.y, view.w, view.h}};
  if (view.x != 0 && !zooms) views.push_back({0, view.y, view.w, view.h});
  if (zooms) {
    // The first tutorial room shows its board only after the zoom-out; the zoomed-in view,
    // under the veil, shows the tutorial square alone as it greets the player.
    const V zoomed = views.front();
    views = {{kControllerX - kPlainDistX, kPlainDistY, kScreenWidth, kScreenHeight}};
    if (b.start >= 0) {
      const int sx = kCell * (lv.c0 + b.start % b.w), sy = kCell * (lv.r0 + b.start / b.w);
      if (sx < zoomed.x || sx + kCell > zoomed.x + zoomed.w || sy < zoomed.y || sy + kCell > zoomed.y + zoomed.h) {
        error = "the tutorial square is not inside the zoomed-in view";
        return false;
      }
    }
  }
  for (const V& v : views) {
    const int x0 = kCell * cmin - 22, x1 = kCell * (cmax + 1) + 22;
    const int y0 = kCell * rmin - 22, y1 = kCell * (rmax + 1) + 22;
    if (x0 < v.x || x1 > v.x + v.w || y0 < v.y || y1 > v.y + v.h - kBottomMarginGui * v.h / 1024) {
      error = "the board (" + std::to_string(x0) + ", " + std::to_string(y0) + ") to (" + std::to_string(x1) +
              ", " + std::to_string(y1) + ") is not wholly inside the view (" + std::to_string(v.x) + ", " +
              std::to_string(v.y) + ", " + std::to_string(v.w) + " x " + std::to_string(v.h) + ")";
      return false;
    }
    if (kCell * rmin < v.y + kTopBandGui * v.h / 1024) {
      error = "row " + std::to_string(rmin) + " lies under the interface's top band";
      return false;
    }
  }
  return true;
}

std::optional<Level> level_from_records(const std::vector<Record>& records, const RoomRecord& room,
                                        std::string& error) {
  const LevelOptions& o = options_of(room);
  std::set<CellKey> floor, blocks;
  std::map<std::pair<CellKey, int>, int> faces;  // lined face (outside cell, side toward board) -> record
  std::vector<std::pair<CellKey, int>> rubes, portals, scenery_cells;  // cell, record
  std::vector<std::pair<std::pair<CellKey, int>, int>> lasers;           // (cell, record), kind
  std::vector<Record> scenery;
  int squares = 0, goals = 0;
  CellKey start{}, goal{};
  bool timed = false;
  std::map<int, std::vector<CellKey>> pairs;
  for (std::size_t n = 0; n < records.size(); ++n) {
    const Record& r = records[n];
    const int i = static_cast<int>(n) + 1;
    const bool centred = r.image_index == kPlayer;
    const int px = centred ? r.x - 27 : r.x, py = centred ? r.y - 27 : r.y;
    if (px % kCell != 0 || py % kCell != 0) {
      error = rec(i) + "position (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
              ") is off the 54-pixel grid";
      return std::nullopt;
    }
    const CellKey c{px / kCell - (px < 0 && px % kCell ? 1 : 0), py / kCell - (py < 0 && py % kCell ? 1 : 0)};
    switch (r.image_index) {
      case kWallUp: case kWallDown: case kWallLeft: case kWallRight: {
        const bool horizontal = r.image_index == kWallUp || r.image_index == kWallDown;
        const int along = horizontal ? r.image_xscale : r.image_yscale;
        const int across = horizontal ? r.image_yscale : r.image_xscale;
        if (along < 1 || across != 1) {
          error = rec(i) + "a wall needs a whole length of at least 1 and a thickness scale of 1";
          return std::nullopt;
        }
        if (r.hor < 0 || r.hor > 2 || r.vert < 0 || r.vert > 2) {
          error = rec(i) + "corner flags are 0, 1 or 2";
          return std::nullopt;
        }
        const int side = r.image_index == kWallUp ? s_up : r.image_index == kWallDown ? s_down
                         : r.image_index == kWallLeft ? s_left : s_right;
        for (int k = 0; k < along; ++k) {
          const CellKey at = horizontal ? CellKey{c.first + k, c.second} : CellKey{c.first, c.second + k};
          faces[{at, side}] = i;
        }
        break;
      }
      case kFloor:
        if (r.image_xscale < 1 || r.image_yscale < 1) {
          error = rec(i) + "a floor block needs at least one column and one row";
          return std::nullopt;
        }
        for (int dc = 0; dc < r.image_xscale; ++dc)
          for (int dr = 0; dr < r.image_yscale; ++dr) floor.insert({c.first + dc, c.second + dr});
        break;
      case kPlayer: ++squares; start = c; break;
      case kPortal: {
        const int pair = r.port_number + 1;
        if (pair < 1 || pair > 7 || (pair == 7 && !o.has_portal7)) {
          error = rec(i) + "portal number " + std::to_string(r.port_number) + " makes nothing in " + room.name;
          return std::nullopt;
        }
        pairs[pair].push_back(c);
        portals.push_back({c, i});
        break;
      }
      case kRube: rubes.push_back({c, i}); break;
      case kGoal:
        ++goals;
        goal = c;
        timed = r.timer != 0;
        if (o.has_goal_timer && !timed) {
          error = rec(i) + "the goal of a timed level needs a non-zero \"timer\"";
          return std::nullopt;
        }
        if (!o.has_goal_timer && timed) {
          error = rec(i) + "\"timer\" is read only in the timed rooms; " + room.name + " is not one";
          return std::nullopt;
        }
        break;
      case kGrass: case kTree: scenery.push_back(r); scenery_cells.push_back({c, i}); break;
      case kMoveBlock:
        if (!o.has_move_blocks) {
          error = rec(i) + std::string("move blocks are not made in ") + room.name;
          return std::nullopt;
        }
        blocks.insert(c);
        break;
      case kLaser: {
        int kind = 0;
        if (o.lasers == laser_style::lasers_set && r.port_number >= 1 && r.port_number <= 10) kind = r.port_number;
        if (o.lasers == laser_style::lasers_pair && (r.port_number == 0 || r.port_number == 1)) kind = 1;
        if (o.lasers == laser_style::lasers_none) {
          error = rec(i) + "lasers are not made in " + room.name;
          return std::nullopt;
        }
        if (kind == 0) {
          error = rec(i) + "laser number " + std::to_string(r.port_number) + " makes no emitter in " + room.name;
          return std::nullopt;
        }
        lasers.push_back({{c, i}, kind});
        break;
      }
      default:
        error = rec(i) + "unknown piece kind " + std::to_string(r.image_index);
        return std::nullopt;
    }
  }
  if (squares != 1) {
    error = "the level needs exactly one square (code 5), it has " + std::to_string(squares);
    return std::nullopt;
  }
  if (goals != 1) {
    error = "the level needs exactly one goal (code 8), it has " + std::to_string(goals);
    return std::nullopt;
  }
  for (const auto& [pair, ends] : pairs)
    if (ends.size() != 2) {
      error = "portal pair " + std::to_string(pair) + " has " + std::to_string(ends.size()) + " portals, not 2";
      return std::nullopt;
    }
  // Pieces stand on floor, one to a cell.
  std::set<CellKey> taken;
  auto place = [&](CellKey c, int i, const char* what, bool solid_ok) {
    if (!floor.count(c)) { error = rec(i) + what + " stands off the floor"; return false; }
    if (!solid_ok && blocks.count(c)) { error = rec(i) + what + " stands on a move block"; return false; }
    if (!taken.insert(c).second) { error = rec(i) + what + " shares its cell with another piece"; return false; }
    return true;
  };
  auto index_of = [&](int code) {
    for (std::size_t n = 0; n < records.size(); ++n)
      if (records[n].image_index == code) return static_cast<int>(n) + 1;
    return 0;
  };
  if (!place(start, index_of(kPlayer), "the square", false)) return std::nullopt;
  if (!place(goal, index_of(kGoal), "the goal", false)) return std::nullopt;
  for (auto& [c, i] : rubes)
    if (!place(c, i, "a rube", false)) return std::nullopt;
  for (auto& [c, i] : portals)
    if (!place(c, i, "a portal", false)) return std::nullopt;
  for (auto& [ci, kind] : lasers)
    if (!place(ci.first, ci.second, "a laser", false)) return std::nullopt;
  for (const CellKey& c : blocks)
    if (!floor.count(c) || taken.count(c)) {
      error = "a move block at cell (" + std::to_string(c.first) + ", " + std::to_string(c.second) +
              ") stands off the floor or on another piece";
      return std::nullopt;
    }
  // Closed on every side, and every wall lines the board.
  for (const CellKey& c : floor)
    for (int s = 0; s < 4; ++s) {
      const CellKey n = neighbour(c, s);
      if (floor.count(n)) continue;
      if (!faces.count({n, (s + 2) % 4})) {
        error = "the board is open: no wall lines the " + std::string(side_name(s)) + " side of cell (" +
                std::to_string(c.first) + ", " + std::to_string(c.second) + ")";
        return std::nullopt;
      }
    }
  for (const auto& [face, i] : faces) {
    if (floor.count(face.first) || !floor.count(neighbour(face.first, face.second))) {
      error = rec(i) + "the wall does not line a face of the board";
      return std::nullopt;
    }
  }
  for (auto& [c, i] : scenery_cells)
    if (floor.count(c)) {
      error = rec(i) + "grass and trees stand off the board";
      return std::nullopt;
    }
  // The model's board over the floor's bounding box.
  int cmin = 1 << 20, cmax = -(1 << 20), rmin = 1 << 20, rmax = -(1 << 20);
  for (const CellKey& c : floor) {
    cmin = std::min(cmin, c.first); cmax = std::max(cmax, c.first);
    rmin = std::min(rmin, c.second); rmax = std::max(rmax, c.second);
  }
  Level lv;
  lv.c0 = cmin;
  lv.r0 = rmin;
  lv.timed = timed;
  lv.scenery = scenery;
  Board& b = lv.board;
  b = Board(cmax - cmin + 1, rmax - rmin + 1);
  if (b.w * b.h > kMaxCells) {
    error = "the board is larger than the tool's limit of " + std::to_string(kMaxCells) + " cells";
    return std::nullopt;
  }
  if (rubes.size() > static_cast<std::size_t>(kMaxRubes)) {
    error = "more than " + std::to_string(kMaxRubes) + " rubes";
    return std::nullopt;
  }
  auto local = [&](CellKey c) { return b.at(c.first - cmin, c.second - rmin); };
  for (const CellKey& c : floor) b.cells[static_cast<std::size_t>(local(c))] = blocks.count(c) ? Cell::block : Cell::floor;
  b.start = local(start);
  b.goal = local(goal);
  for (auto& [c, i] : rubes) b.rubes.push_back(local(c));
  for (const auto& [pair, ends] : pairs) b.portals.push_back({pair, local(ends[0]), local(ends[1])});
  for (auto& [ci, kind] : lasers) b.lasers.push_back({kind, local(ci.first)});
  set_beams(b);
  // Nothing that holds the square still may stand in a beam's way.
  if (b.on_beam(b.start)) { error = "the square starts on a beam line"; return std::nullopt; }
  if (b.on_beam(b.goal)) { error = "the goal stands on a beam line"; return std::nullopt; }
  for (const PortalPair& p : b.portals)
    if (b.on_beam(p.a) || b.on_beam(p.b)) { error = "a portal stands on a beam line"; return std::nullopt; }
  if (!fits_room(lv, room, error)) return std::nullopt;
  return lv;
}

// The moves start at key 1, and key 0 holds 0. Three moves fill keys 1 to 3 and leave 0 in keys 4
// to 69, where read_hint_file stops at the first 0. A solution of 70 moves is refused rather than
// cut.
std::optional<std::string> write_hint_text(const std::vector<Dir>& moves, std::string& error) {
  if (moves.size() > static_cast<std::size_t>(kHintKeys - 1)) {
    error = "a hint holds at most " + std::to_string(kHintKeys - 1) + " moves, this solution has " +
            std::to_string(moves.size());
    return std::nullopt;
  }
  // The layout the game's key-value files are written in: the section, then one key a line.
  std::string out = "[inst]\n";
  for (int k = 0; k < kHintKeys; ++k) {
    const int v = (k >= 1 && k <= static_cast<int>(moves.size())) ? static_cast<int>(moves[static_cast<std::size_t>(k - 1)]) : 0;
    out += std::to_string(k) + "=" + rt::KeyValueFile::format_number(v) + "\n";
  }
  return out;
}

std::optional<std::vector<Dir>> read_hint_file(const std::string& path, std::string& error) {
  std::string text;
  // The text is not used afterwards; reading it tells an unreadable file apart from one without
  // the section.
  if (!read_text_file(path, text)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  rt::KeyValueFile f = rt::KeyValueFile::open(path);
  if (!f.section_exists("inst")) {
    error = path + ": no section \"inst\"";
    return std::nullopt;
  }
  std::vector<Dir> moves;
  for (int k = 1; k < kHintKeys; ++k) {
    // A missing key reads as 0 and ends the list like a written 0, so a file with fewer keys is
    // accepted. Keys after the first 0 are not looked at.
    const double v = f.read_real("inst", std::to_string(k), 0);
    if (v == 0) break;
    if (v != 1 && v != 2 && v != 3 && v != 4) {
      error = path + ": key \"" + std::to_string(k) + "\" holds " + rt::KeyValueFile::format_number(v) +
              ", not a move code 1 to 4";
      return std::nullopt;
    }
    moves.push_back(static_cast<Dir>(static_cast<int>(v)));
  }
  return moves;
}

// These records do not fit level_from_records, which expects the 54-pixel grid: the square's x is
// 57 * 4 + 28 = 256, and 256 - 27 = 229 is no multiple of 54.
std::vector<Record> test_room_records() {
  // Older palette: 57-pixel cells, every piece at its record's position, floor and base cells one
  // tile each, walls without the +32 and without corner flags.
  constexpr int g = 57, c0 = 3, r0 = 7, w = 5, h = 6;
  std::vector<Record> out;
  auto put = [&](int x, int y, int code, int xs = 1, int ys = 1) {
    Record r;
    r.x = x; r.y = y; r.image_index = code; r.image_xscale = xs; r.image_yscale = ys;
    out.push_back(r);
  };
  put(g * (c0 + 1) + 28, g * (r0 + 4) + 28, 5);
  for (int r = r0 - 1; r <= r0 + h; ++r)
    for (int c = c0 - 1; c <= c0 + w; ++c) {
      const bool inside = c >= c0 && c < c0 + w && r >= r0 && r < r0 + h;
      const bool island = c == c0 + 2 && r == r0 + 2;
      // Covers the 5 by 6 board and a ring one cell wide around it, 56 records in all: 29 with
      // code 4 and 27 with code 6, the island among them. Code 6 is a base cell in this palette,
      // not kPortal.
      put(g * c, g * r, inside && !island ? 4 : 6);
    }
  // Rounds up to whole 54-pixel wall tiles so that the walls cover the larger cells: 5 cells are
  // 285 pixels and need 6 tiles, 6 cells are 342 pixels and need 7.
  const int len_w = (g * w + 53) / 54, len_h = (g * h + 53) / 54;
  put(g * c0, g * r0 - 22, 3, len_w, 1);        // top
  put(g * c0, g * (r0 + h), 0, len_w, 1);       // bottom
  put(g * c0 - 22, g * r0, 2, 1, len_h);        // left
  put(g * (c0 + w), g * r0, 1, 1, len_h);       // right
  // A one-cell island in the middle, lined on its four faces.
  put(g * (c0 + 2), g * (r0 + 2), 0, 1, 1);
  put(g * (c0 + 2), g * (r0 + 3) - 22, 3, 1, 1);
  put(g * (c0 + 2), g * (r0 + 2), 1, 1, 1);
  put(g * (c0 + 3) - 22, g * (r0 + 2), 2, 1, 1);
  for (auto [c, r] : {std::pair{c0, r0}, std::pair{c0 + 4, r0 + 1}, std::pair{c0 + 3, r0 + 5}})
    put(g * c + 28, g * r + 28, 7);
  return out;
}

// Binary mode keeps carriage returns, so read_level_text sees the bytes as they stand. An empty
// file succeeds with empty text, and out is left alone when the file cannot be opened.
bool read_text_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool write_text_file(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  if (!o) return false;
  o << text;
  // Flushing here brings a failed write, such as a full disk, into the return value; left to the
  // destructor it would go unnoticed.
  return static_cast<bool>(o.flush());
}

std::optional<Level> load_level_file(const std::string& path, const RoomRecord& room, std::string& error) {
  std::string text;
  if (!read_text_file(path, text)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  auto records = read_level_text(text, error);
  if (!records) {
    error = path + ": " + error;
    return std::nullopt;
  }
  auto lv = level_from_records(*records, room, error);
  if (!lv) error = path + ": " + error;
  return lv;
}

}  // namespace author
