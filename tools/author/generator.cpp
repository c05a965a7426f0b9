#include "tools/author/generator.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace author {

std::uint64_t Rng::next() {
  std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

std::vector<std::string> board_text(const Board& b) {
  std::vector<std::string> rows(static_cast<std::size_t>(b.h), std::string(static_cast<std::size_t>(b.w), '.'));
  auto put = [&](int i, char ch) { rows[static_cast<std::size_t>(i / b.w)][static_cast<std::size_t>(i % b.w)] = ch; };
  for (int i = 0; i < b.w * b.h; ++i) {
    if (b.cell(i) == Cell::outside) put(i, '#');
    if (b.cell(i) == Cell::block) put(i, 'B');
  }
  for (int r : b.rubes) put(r, 'o');
  for (const PortalPair& p : b.portals) {
    put(p.a, static_cast<char>('0' + p.pair));
    put(p.b, static_cast<char>('0' + p.pair));
  }
  for (const Laser& l : b.lasers) put(l.cell, static_cast<char>('a' + l.kind - 1));
  put(b.goal, 'G');
  put(b.start, 'S');
  return rows;
}

Plan plan_for(const RoomRecord& room) {
  Plan p;
  p.room = &room;
  p.seed = 0x5EED0000ULL + static_cast<std::uint64_t>(file_number(room)) * 7919ULL;
  const LevelOptions& o = options_of(room);
  const int L = room.level;
  auto set_moves = [&](int lo, int hi) { p.moves_lo = lo; p.moves_hi = hi; };
  if (room.kind != RoomKind::level) {
    // Spare and tutorial rooms: small boards of their own option sets.
    set_moves(2, 4);
    p.rubes_lo = 1; p.rubes_hi = 2;
    p.w_lo = 3; p.w_hi = 4; p.h_lo = 3; p.h_hi = 4;
    p.islands_hi = 1;
    if (o.has_move_blocks) { p.blocks_lo = 1; p.blocks_hi = 1; }
    if (room.tutorial == TutorialStep::last) {
      set_moves(4, 5);
      p.rubes_lo = 2; p.rubes_hi = 2;
      p.w_lo = 4; p.w_hi = 5; p.h_lo = 4; p.h_hi = 5;
    }
    p.mechanics = o.has_move_blocks ? "blocks" : "plain";
    return p;
  }
  // The difficulty curve: the shortest solution grows about one move every three levels.
  int target = L <= 1 ? 2 : L == 2 ? 3 : static_cast<int>(std::lround(3.0 + 0.33 * (L - 3)));
  p.rubes_lo = L <= 3 ? 1 : L <= 8 ? 2 : L <= 20 ? 3 : L <= 40 ? 3 : 4;
  p.rubes_hi = L <= 3 ? 1 : L <= 8 ? 2 : L <= 20 ? 3 : L <= 40 ? 4 : 5;
  p.w_lo = L <= 3 ? 3 : L <= 10 ? 4 : 5;
  p.w_hi = L <= 3 ? 4 : L <= 10 ? 5 : L <= 30 ? 6 : 7;
  p.h_lo = L <= 3 ? 3 : L <= 10 ? 4 : 5;
  p.h_hi = L <= 3 ? 4 : L <= 10 ? 6 : L <= 30 ? 7 : 8;
  p.islands_hi = L <= 2 ? 0 : L <= 10 ? 2 : 4;
  p.notches_hi = L <= 3 ? 0 : 2;
  if (o.has_move_blocks) { p.blocks_lo = 1; p.blocks_hi = L <= 14 ? 1 : L <= 40 ? 2 : 3; }
  // Portals: reusable pairs from level 16, the single-use pair from level 26.
  const bool portal_level = L >= 16 && (!o.has_move_blocks || L >= 42) && L % 4 != 3;
  if (portal_level) {
    p.reusable_pairs = L >= 45 && L % 2 == 0 ? 2 : 1;
    if (L >= 26 && L % 3 == 2) { p.single_pair = true; p.reusable_pairs = L >= 50 ? 1 : 0; }
  }
  if (o.has_portal7) { p.pair7 = true; p.reusable_pairs = std::max(p.reusable_pairs, 1); }
  p.timed = o.has_goal_timer;
  // Lasers in levels 51 to 60: one emitter, then two.
  if (o.lasers == laser_style::lasers_set && L <= 60) p.lasers = L <= 55 ? 1 : 2;
  if (p.timed) target = 8 + (L - 61) / 3;  // fits the light comfortably at two seconds a move
  // Each mechanic is first met on an easy board.
  if (L == 11) target = 4;
  if (L == 16) target = 5;
  if (L == 26) target = 6;
  if (L == 64) target = 8;
  if (L == 51) target = 8;
  set_moves(target, target + (L <= 3 ? 0 : 2));
  std::string m = "plain";
  if (p.blocks_hi) m = "blocks";
  if (p.reusable_pairs || p.single_pair) m = (p.blocks_hi ? "blocks+" : "") + std::string("portals");
  if (p.single_pair) m += p.reusable_pairs ? "+single" : "(single)";
  if (p.pair7) m += "+pair7";
  if (p.lasers) m += "+lasers";
  if (p.timed) m += "+timer";
  p.mechanics = m;
  return p;
}

namespace {

bool connected(const Board& b) {
  int first = -1, count = 0;
  for (int i = 0; i < b.w * b.h; ++i)
    if (b.cell(i) == Cell::floor) { if (first < 0) first = i; ++count; }
  if (first < 0) return false;
  std::vector<char> seen(static_cast<std::size_t>(b.w * b.h), 0);
  std::vector<int> stack{first};
  seen[static_cast<std::size_t>(first)] = 1;
  int n = 0;
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    ++n;
    for (Dir d : kDirs) {
      const int u = b.step(v, d);
      if (u >= 0 && b.cell(u) == Cell::floor && !seen[static_cast<std::size_t>(u)]) {
        seen[static_cast<std::size_t>(u)] = 1;
        stack.push_back(u);
      }
    }
  }
  return n == count;
}

// The board's bounding box holds floor on every outer row and column.
bool tight(const Board& b) {
  auto row_has = [&](int r) { for (int c = 0; c < b.w; ++c) if (b.cell(b.at(c, r)) != Cell::outside) return true; return false; };
  auto col_has = [&](int c) { for (int r = 0; r < b.h; ++r) if (b.cell(b.at(c, r)) != Cell::outside) return true; return false; };
  return row_has(0) && row_has(b.h - 1) && col_has(0) && col_has(b.w - 1);
}

std::optional<Board> candidate(const Plan& p, Rng& rng) {
  Board b(rng.range(p.w_lo, p.w_hi), rng.range(p.h_lo, p.h_hi));
  std::fill(b.cells.begin(), b.cells.end(), Cell::floor);
  // Corners cut off, for a clear shape.
  // Corners cut off, for a clear shape; often mirrored, so the board reads as one figure.
  const int notches = rng.range(0, p.notches_hi);
  const bool mirrored = rng.range(0, 2) != 0;
  for (int k = 0; k < notches; ++k) {
    const int cw = rng.range(1, std::max(1, b.w / 2 - 1)), ch = rng.range(1, std::max(1, b.h / 3));
    const bool right_side = rng.range(0, 1), bottom = rng.range(0, 1);
    for (int c = 0; c < cw; ++c)
      for (int r = 0; r < ch; ++r) {
        const int rr = bottom ? b.h - 1 - r : r;
        b.cells[static_cast<std::size_t>(b.at(right_side ? b.w - 1 - c : c, rr))] = Cell::outside;
        if (mirrored) b.cells[static_cast<std::size_t>(b.at(right_side ? c : b.w - 1 - c, rr))] = Cell::outside;
      }
  }
  const int islands = rng.range(0, p.islands_hi);
  for (int k = 0; k < islands; ++k)
    b.cells[static_cast<std::size_t>(b.at(rng.range(1, b.w - 2), rng.range(1, b.h - 2)))] = Cell::outside;
  if (!connected(b) || !tight(b)) return std::nullopt;
  std::vector<int> free;
  for (int i = 0; i < b.w * b.h; ++i)
    if (b.cell(i) == Cell::floor) free.push_back(i);
  auto take = [&]() {
    const int k = rng.range(0, static_cast<int>(free.size()) - 1);
    const int v = free[static_cast<std::size_t>(k)];
    free.erase(free.begin() + k);
    return v;
  };
  const int blocks = rng.range(p.blocks_lo, p.blocks_hi);
  const int rubes = rng.range(p.rubes_lo, p.rubes_hi);
  const int pairs = p.reusable_pairs + (p.single_pair ? 1 : 0);
  if (static_cast<int>(free.size()) < blocks + rubes + 2 * pairs + p.lasers + 4) return std::nullopt;
  for (int k = 0; k < blocks; ++k) b.cells[static_cast<std::size_t>(take())] = Cell::block;
  if (!connected(b)) return std::nullopt;
  b.start = take();
  b.goal = take();
  for (int k = 0; k < rubes; ++k) b.rubes.push_back(take());
  std::sort(b.rubes.begin(), b.rubes.end());
  if (p.single_pair) b.portals.push_back({1, take(), take()});
  for (int k = 0; k < p.reusable_pairs; ++k) {
    const int pair = p.pair7 && k == p.reusable_pairs - 1 ? 7 : 2 + k;
    b.portals.push_back({pair, take(), take()});
  }
  for (int k = 0; k < p.lasers; ++k) {
    int kind = rng.range(1, 10);
    while (std::any_of(b.lasers.begin(), b.lasers.end(), [&](const Laser& l) { return l.kind == kind; }))
      kind = kind % 10 + 1;
    b.lasers.push_back({kind, take()});
  }
  set_beams(b);
  if (b.on_beam(b.start) || b.on_beam(b.goal)) return std::nullopt;
  for (const PortalPair& pp : b.portals)
    if (b.on_beam(pp.a) || b.on_beam(pp.b)) return std::nullopt;
  return b;
}

struct Measure {
  bool ok = false;
  Solution sol;
};

Measure measure(const Plan& p, const Board& b) {
  Measure m;
  const Dir first = first_move(*p.room);
  m.sol = solve(b, first, 150000);
  const Solution& s = m.sol;
  if (!s.solvable || s.uncertain) return m;
  const int n = static_cast<int>(s.moves.size());
  if (n > kHintKeys - 1) return m;
  if (p.room->has_hint() && s.shortest_by_first[first] != n) return m;
  if (p.room->tutorial == TutorialStep::second && moves_text(s.moves).rfind("RU", 0) != 0) return m;
  if (p.timed && n * 120 + s.frames > 1500) return m;
  if ((p.reusable_pairs || p.single_pair) && s.teleports == 0) return m;
  m.ok = true;
  return m;
}

// The board without one of its outer rows or columns (side: 0 top, 1 right, 2 bottom, 3 left),
// or nullopt when a piece stands there.
std::optional<Board> without_edge(const Board& b, int side) {
  const bool row = side == 0 || side == 2;
  if ((row ? b.h : b.w) <= 2) return std::nullopt;
  const int drop = side == 0 ? 0 : side == 1 ? b.w - 1 : side == 2 ? b.h - 1 : 0;
  Board t(row ? b.w : b.w - 1, row ? b.h - 1 : b.h);
  auto map = [&](int i) -> int {
    int c = i % b.w, r = i / b.w;
    if (row ? r == drop : c == drop) return -1;
    if (row && r > drop) --r;
    if (!row && c > drop) --c;
    return t.at(c, r);
  };
  for (int i = 0; i < b.w * b.h; ++i) {
    const int j = map(i);
    if (j >= 0) t.cells[static_cast<std::size_t>(j)] = b.cell(i);
  }
  auto move = [&](int i, int& out) { out = map(i); return out >= 0; };
  if (!move(b.start, t.start) || !move(b.goal, t.goal)) return std::nullopt;
  for (int r : b.rubes) { int j; if (!move(r, j)) return std::nullopt; t.rubes.push_back(j); }
  for (const PortalPair& pp : b.portals) {
    PortalPair q = pp;
    if (!move(pp.a, q.a) || !move(pp.b, q.b)) return std::nullopt;
    t.portals.push_back(q);
  }
  for (const Laser& l : b.lasers) { Laser q = l; if (!move(l.cell, q.cell)) return std::nullopt; t.lasers.push_back(q); }
  set_beams(t);
  return t;
}

// Cells cut out of the board, move blocks, lasers and portal pairs that change nothing are
// taken away.
void prune(const Plan& p, Board& b, Measure& m) {
  for (std::size_t k = 0; b.portals.size() > 1 && k < b.portals.size();) {
    Board t = b;
    t.portals.erase(t.portals.begin() + static_cast<long>(k));
    const Measure mt = measure(p, t);
    if (mt.ok && mt.sol.moves.size() == m.sol.moves.size() && mt.sol.states == m.sol.states &&
        mt.sol.dead_ends == m.sol.dead_ends) {
      b = t;
      m = mt;
    } else {
      ++k;
    }
  }
  // Empty outer rows and columns go when the solution keeps its length: the board stays compact.
  for (bool changed = true; changed;) {
    changed = false;
    for (int side = 0; side < 4; ++side) {
      auto t = without_edge(b, side);
      if (!t || !connected(*t) || !tight(*t)) continue;
      const Measure mt = measure(p, *t);
      if (mt.ok && mt.sol.moves.size() == m.sol.moves.size()) {
        b = *t;
        m = mt;
        changed = true;
      }
    }
  }
  for (std::size_t k = 0; k < b.lasers.size();) {
    Board t = b;
    t.lasers.erase(t.lasers.begin() + static_cast<long>(k));
    set_beams(t);
    const Measure mt = measure(p, t);
    if (mt.ok && mt.sol.moves.size() == m.sol.moves.size() && mt.sol.states == m.sol.states &&
        mt.sol.dead_ends == m.sol.dead_ends) {
      b = t;
      m = mt;
    } else {
      ++k;
    }
  }
  for (int i = 0; i < b.w * b.h; ++i) {
    if (b.cell(i) == Cell::floor) continue;
    Board t = b;
    t.cells[static_cast<std::size_t>(i)] = Cell::floor;
    set_beams(t);
    if (!connected(t) || !tight(t)) continue;
    // Only interior cuts: a cell on the outline stays cut, it shapes the board.
    const int c = i % b.w, r = i / b.w;
    if (b.cell(i) == Cell::outside && (c == 0 || r == 0 || c == b.w - 1 || r == b.h - 1)) continue;
    if (t.on_beam(t.start) || t.on_beam(t.goal)) continue;
    const Measure mt = measure(p, t);
    if (mt.ok && mt.sol.moves.size() == m.sol.moves.size() && mt.sol.states == m.sol.states &&
        mt.sol.dead_ends == m.sol.dead_ends) {
      b = t;
      m = mt;
    }
  }
}

// One past the lowest cell of a board column that is not outside: the row its foot stands on.
int foot_row(const Board& b, int c) {
  for (int r = b.h - 1; r >= 0; --r)
    if (b.cell(b.at(c, r)) != Cell::outside) return r + 1;
  return 0;
}

}  // namespace

std::vector<Record> frame_scenery(const Level& lv, const RoomRecord& room, std::uint64_t seed) {
  const Board& b = lv.board;
  // The room draws a grass record as two tufts from 27 px left of it (grass objects) or as one
  // tile from its own x (grass tiles), 108 px across either way; a wall is 22 px thick.
  const int tuft_from = options_of(room).grass == grass_style::grass_object ? -27 : 0, tuft_w = 108, wall = 22;
  // A tuft stands at the foot of the board's first or last column, partly under it. Where a
  // column further in reaches lower, the tuft steps a cell outward, clear of that column and
  // its wall, so it never stands below the board's edge in empty space.
  auto grass = [&](int edge, int col, int step) {
    Record g;
    g.image_index = kGrass;
    const int row = foot_row(b, edge);
    auto in_the_way = [&] {
      const int x0 = kCell * (lv.c0 + col) + tuft_from, x1 = x0 + tuft_w;
      for (int c = 0; c < b.w; ++c)
        if (foot_row(b, c) > row && x0 < kCell * (lv.c0 + c + 1) + wall && kCell * (lv.c0 + c) - wall < x1) return true;
      return false;
    };
    for (int tries = 0; tries < b.w && in_the_way(); ++tries) col += step;
    g.x = kCell * (lv.c0 + col);
    g.y = kCell * (lv.r0 + row);
    return g;
  };
  Record tree;
  tree.image_index = kTree;
  const bool tree_right = (seed >> 3) & 1;
  tree.x = kCell * (tree_right ? lv.c0 + b.w : lv.c0 - 1);
  tree.y = kCell * (lv.r0 - 1);
  return {grass(0, -1, -1), grass(b.w - 1, b.w - 1, 1), tree};
}

std::optional<Generated> generate(const Plan& p) {
  Rng rng(p.seed);
  std::optional<Generated> best;
  long best_score = -1;
  int accepted = 0;
  // The first two tutorial rooms are drawn by hand. The first: one rightward swipe over a rube
  // into the goal, which stands about 360 px right of the square, where the "Gate of Light"
  // bubble (placed at the square's x) points. The second: right and up, clear of the swipe hand
  // at the lower left and below the "Tutorial" caption.
  const TutorialStep step = p.room->tutorial;
  if (step == TutorialStep::first || step == TutorialStep::second) {
    Board b = step == TutorialStep::first ? board_from_text({"So.....G"}) : board_from_text({"...G", "....", "So.."});
    Measure m = measure(p, b);
    if (!m.ok) return best;
    Generated g;
    g.level.board = b;
    g.level.c0 = step == TutorialStep::first ? 1 : 5;
    g.level.r0 = step == TutorialStep::first ? 13 : 8;
    g.solution = m.sol;
    g.candidates = 1;
    std::string err;
    if (!fits_room(g.level, *p.room, err)) return best;
    return g;
  }
  for (int a = 0; a < p.attempts; ++a) {
    auto b = candidate(p, rng);
    if (!b) continue;
    Measure m = measure(p, *b);
    if (!m.ok) continue;
    const int n = static_cast<int>(m.sol.moves.size());
    const int miss = n < p.moves_lo ? p.moves_lo - n : n > p.moves_hi ? n - p.moves_hi : 0;
    // Closest to the wanted length first, then the more states and dead ends.
    const long score = 1000000L - miss * 100000L +
                       std::min<long>(static_cast<long>(m.sol.states) + 5L * static_cast<long>(m.sol.dead_ends), 99999L);
    if (score <= best_score) continue;
    prune(p, *b, m);
    // The level shows its room's mechanics: a move block or a laser that the pruning took away
    // leaves a board that belongs to an easier room.
    const bool has_block = std::count(b->cells.begin(), b->cells.end(), Cell::block) > 0;
    if ((p.blocks_lo > 0 && !has_block) || (p.lasers > 0 && b->lasers.empty())) continue;
    Generated g;
    g.level.board = *b;
    g.solution = m.sol;
    g.candidates = a + 1;
    best = g;
    best_score = score;
    if (miss == 0 && ++accepted >= 6) break;
  }
  if (!best) return best;
  // Place the board in the room: centred across the view, a little below its middle.
  const RoomRecord& room = *p.room;
  Level& lv = best->level;
  const Board& b = lv.board;
  lv.timed = p.timed;
  const RoomView view = room_view(room);
  const double vx = view.x, vw = view.w;
  lv.c0 = static_cast<int>(std::lround((vx + vw / 2.0) / kCell - b.w / 2.0));
  const int vy = view.y, vh = view.h;
  const int row_lo = (vy + kTopBandGui * vh / 1024 + kCell - 1) / kCell + 1;
  const int row_hi = (vy + vh - kBottomMarginGui * vh / 1024 - 22) / kCell - 1;  // last row allowed
  lv.r0 = std::max(row_lo, (row_lo + row_hi - b.h + 1) / 2 + 1);
  if (lv.r0 + b.h - 1 > row_hi) lv.r0 = row_hi - b.h + 1;
  std::string err;
  for (int shift : {0, 1, -1, 2, -2}) {
    Level t = lv;
    t.c0 += shift;
    if (fits_room(t, room, err)) { lv = t; break; }
  }
  lv.scenery = frame_scenery(lv, room, p.seed);
  return best;
}

std::string check_level(const Level& lv, const RoomRecord& room, const Solution& s) {
  std::string err;
  if (!fits_room(lv, room, err)) return err;
  if (!s.solvable) return "the level cannot be solved";
  if (s.uncertain) return "a reachable move's outcome depends on a portal's turn";
  if (s.moves.size() > static_cast<std::size_t>(kHintKeys - 1)) return "the solution is longer than a hint holds";
  if (room.has_hint() && s.moves.front() != first_move(room))
    return "the solution does not begin with the room's first direction";
  if (options_of(room).has_goal_timer && static_cast<int>(s.moves.size()) * 120 + s.frames > 1500)
    return "the solution does not fit the light comfortably";
  return "";
}

}  // namespace author
