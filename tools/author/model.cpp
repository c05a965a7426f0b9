/*
 * Plays the sliding puzzle on a grid and finds shortest solutions. apply_move is the core: it
 * works out the line the square can slide along, runs that slide frame by frame, and turns the
 * result into the next State with its trail bars, rubes and portals. solve explores the states
 * reachable from initial_state through it, and play replays a given list of moves. The Board stays
 * fixed during play, and its beam marks must be set by set_beams after its cells and lasers are
 * filled in.
 */
#include "tools/author/model.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace author {

Dir opposite(Dir d) {
  switch (d) {
    case up: return down;
    case down: return up;
    case left: return right;
    case right: return left;
  }
  return up;
}

char dir_letter(Dir d) {
  switch (d) {
    case up: return 'U';
    case right: return 'R';
    case down: return 'D';
    case left: return 'L';
  }
  return '?';
}

// Returns -1 past the board's edge. An outside cell or a move block is still returned as a cell,
// so callers test walkable themselves.
int Board::step(int i, Dir d) const {
  int c = i % w, r = i / w;
  switch (d) {
    case up: --r; break;
    case down: ++r; break;
    case left: --c; break;
    case right: ++c; break;
  }
  return inside(c, r) ? at(c, r) : -1;
}

// Returns an index into portals, not the pair's number, and -1 where there is none; portal_live
// accepts both.
int Board::portal_at(int i) const {
  for (std::size_t p = 0; p < portals.size(); ++p)
    if (portals[p].a == i || portals[p].b == i) return static_cast<int>(p);
  return -1;
}

std::vector<Dir> beam_dirs(int kind) {
  switch (kind) {
    case 1: return {up};
    case 2: return {down};
    case 3: return {right};
    case 4: return {left};
    case 5: return {up, down};
    case 6: return {right, left};
    case 7: return {right, down};
    case 8: return {left, down};
    case 9: return {right, up};
    case 10: return {right, down};
    default: return {};
  }
}

// Marks a laser's own cell and the cells its beams cross up to the first one that is not walkable.
// Trail bars play no part, so the marks hold for the whole game. Without lasers the vector is left
// empty.
void set_beams(Board& b) {
  b.beam.assign(static_cast<std::size_t>(b.w * b.h), 0);
  for (const Laser& l : b.lasers) {
    b.beam[static_cast<std::size_t>(l.cell)] = 1;
    for (Dir d : beam_dirs(l.kind))
      for (int c = b.step(l.cell, d); c >= 0 && b.walkable(c); c = b.step(c, d)) b.beam[static_cast<std::size_t>(c)] = 1;
  }
  if (b.lasers.empty()) b.beam.clear();
}

// Walks len cells from the bar's start, so the cell where that slide ended stays free. A bar of
// length 3 going right from cell 10 covers 10, 11 and 12 but not 13. A bar of length 0 covers
// nothing.
bool State::covered(const Board& b, int cell) const {
  for (const Bar& bar : bars) {
    int c = bar.start;
    for (int k = 0; k < bar.len; ++k) {
      if (c == cell) return true;
      c = b.step(c, static_cast<Dir>(bar.dir));
      if (c < 0) break;
    }
  }
  return false;
}

std::size_t StateHash::operator()(const State& s) const {
  std::uint64_t h = s.pos;
  h = h * 0x100000001b3ULL ^ s.rubes;
  // The shifts give the facing the low three bits and each flag a bit of its own, so these values
  // do not run into each other. The bars below are packed in the same way.
  h = h * 0x100000001b3ULL ^ (s.facing | (s.trail << 3) | (s.on_exit << 4) | (s.pair1_gone << 5));
  for (const Bar& b : s.bars) h = h * 0x9E3779B97F4A7C15ULL ^ (b.start | (b.dir << 8) | (b.len << 11));
  return static_cast<std::size_t>(h ^ (h >> 29));
}

State initial_state(const Board& b) {
  State s;
  s.pos = static_cast<std::uint8_t>(b.start);
  // One bit for each rube still to collect, bit i for b.rubes[i]: three rubes give (1 << 3) - 1 =
  // 7. The mask is 16 bits wide.
  s.rubes = static_cast<std::uint16_t>((1u << b.rubes.size()) - 1u);
  return s;
}

namespace {

// The test for p >= 0 must come first, as it guards the index. Pair 1 works once; the other pairs
// stay live.
bool portal_live(const Board& b, const State& s, int p) {
  return p >= 0 && !(b.portals[static_cast<std::size_t>(p)].pair == 1 && s.pair1_gone);
}

// Overlap distances along the slide, in pixels between centres: the square is 54 wide, a rube
// 30, the goal 40, the tail block 48; a portal is 36 wide and turns, so its reach along the
// slide lies between 18 and 18 * sqrt(2) depending on its angle at that frame.
constexpr int kRubeReach = 27 + 15;
constexpr int kGoalReach = 27 + 20;
constexpr int kTailReach = 20 + 24;
// apply_move runs a slide with both portal distances, 45 and about 52.5 pixels. A square 50 pixels
// from a portal touches it just in the second run.
constexpr double kPortalNear = 27 + 18;
constexpr double kPortalFar = 27 + 18 * 1.41421356237;
constexpr int kHoldFrames = 24;

struct Endpoint {
  int pair;   // index into portals
  int cell;
  int dist;   // pixels from the slide's start
};

struct SlideOut {
  bool won = false;
  bool teleport = false;
  int end_index = 0;   // cells along the line where the square ended (or was held)
  int via = -1;        // endpoint index it was held on
  std::uint16_t rubes = 0;
  bool trail = true;
  int frames = 0;
  // Leaves frames out on purpose: two runs that end alike but take different times do not count as
  // uncertain.
  bool operator==(const SlideOut& o) const {
    return won == o.won && teleport == o.teleport && end_index == o.end_index && via == o.via &&
           rubes == o.rubes && trail == o.trail;
  }
};

struct Line {
  std::vector<int> cells;   // cells[0] = start
  int stop = 0;             // index of the last cell the square can reach
  bool bar_ahead = false;   // the slide ends against a trail bar (else a wall)
};

// Steps the slide in frames, and the order inside a frame matters: the square moves, then its tail
// block, the rubes, the goal and the portals react to the new position. A goal reached in the same
// frame as a portal therefore wins. Positions are pixels from the start along the line.
SlideOut simulate(const Board& b, const State& s, const Line& line, const std::vector<Endpoint>& ends,
                  double portal_reach) {
  SlideOut out;
  const int D = line.stop * kCell;
  int pos = 0, prev = 0;
  bool stopped = false;
  int stop_frame = -1;
  // Set when the square has just come out of a portal. While it holds, no portal takes the square;
  // it ends when the square stops.
  bool pf = s.on_exit;
  bool trail = true;  // the move's bar sets it in the release frame
  const bool start_on_portal = portal_live(b, s, b.portal_at(s.pos));
  bool block = s.trail && !start_on_portal;
  int block_made = -1;
  std::vector<char> start_flag(ends.size(), 0);
  for (std::size_t e = 0; e < ends.size(); ++e) start_flag[e] = (pf && ends[e].dist == 0) ? 1 : 0;
  std::uint16_t rubes = s.rubes;
  const int kNever = std::numeric_limits<int>::max() / 2;
  // The frame in which the goal opened. With no rubes left at the start it lies far in the past.
  // If the last rube goes in frame 10, the goal can first be won in frame 14, its fifth open step.
  // kNever is half the int range, so the subtraction cannot overflow.
  int open_frame = rubes == 0 ? -1000 : kNever;

  // Stays -1 when the goal is not on the reachable part of the line, which switches the goal test
  // off.
  int goal_dist = -1;
  for (int k = 1; k <= line.stop; ++k)
    if (line.cells[static_cast<std::size_t>(k)] == b.goal) goal_dist = k * kCell;

  for (int k = 1; k < 400; ++k) {
    // The square's step: contact routines.
    if (!stopped) {
      // Against a wall the square looks ahead and then steps; against a bar it steps and then
      // looks ahead, and stops a frame sooner. Over one cell, 54 pixels, the wall gives 25, 50, 54
      // in three frames and the bar 25, 54 in two.
      if (!line.bar_ahead) {
        if (pos + 25 > D) { pos = D; stopped = true; }
        else pos += 25;
      } else {
        pos += 25;
        if (pos + 25 > D) { pos = D; stopped = true; }
      }
      if (stopped) { pf = false; stop_frame = k; }
    }
    // The square's tail block: dropped over a portal, made again when off it.
    bool over_portal = false;
    for (std::size_t e = 0; e < ends.size(); ++e)
      if (std::abs(pos - ends[e].dist) < portal_reach) over_portal = true;
    if (over_portal) block = false;
    else if (trail && !block) { block = true; block_made = k; }
    // Rubes, in file order before the goal.
    for (std::size_t i = 0; i < b.rubes.size(); ++i) {
      if (!(rubes & (1u << i))) continue;
      for (int c = 0; c <= line.stop; ++c) {
        if (line.cells[static_cast<std::size_t>(c)] != b.rubes[i]) continue;
        // At pixel 25 the square is 29 from a rube one cell ahead, inside the reach of 42, so it
        // collects the rube well before standing on it.
        if (std::abs(pos - c * kCell) < kRubeReach) {
          rubes = static_cast<std::uint16_t>(rubes & ~(1u << i));
          if (rubes == 0) open_frame = k;
        }
      }
    }
    // The goal: open for five of its steps, the square over it, no bar or tail block on it.
    if (goal_dist >= 0 && k - open_frame + 1 >= 5 && std::abs(pos - goal_dist) < kGoalReach) {
      bool blocked = false;
      // The trail bar grows up to the back edge of the square. With the goal at 108, a last
      // position of 100 leaves the goal's near edge clear, while 125 puts that back edge at 98,
      // past the near edge at 88.
      if (k >= 2 && prev - 27 > goal_dist - 20) blocked = true;
      if (block) {
        if (block_made == k) {
          if (std::abs(pos - goal_dist) < kTailReach) blocked = true;
        } else if (k >= 2) {
          // It stands where its own step of the last frame put it, behind the square then;
          // in the first frame it still stands behind the start, clear of the goal.
          if (std::abs(prev - 57 - goal_dist) < kTailReach) blocked = true;
        }
      }
      if (!blocked) {
        out.won = true;
        out.frames = k;
        return out;
      }
    }
    // Portals, in file order after the goal.
    for (std::size_t e = 0; e < ends.size(); ++e) {
      const bool ov = std::abs(pos - ends[e].dist) < portal_reach;
      const PortalPair& pp = b.portals[static_cast<std::size_t>(ends[e].pair)];
      // Touching pair 1 removes the tail for the rest of the slide, even if the square is not
      // taken by the portal.
      if (pp.pair == 1 && ov) { trail = false; block = false; }
      if (ov && !start_flag[e] && !pf) {
        out.teleport = true;
        out.via = static_cast<int>(e);
        // The end is the portal's cell, although contact begins some pixels before it.
        out.end_index = ends[e].dist / kCell;
        out.rubes = rubes;
        out.trail = trail;
        out.frames = k + kHoldFrames;
        return out;
      }
      // While pf holds, the flag follows the overlap. Once the square has stopped, the flag is
      // used up in one frame, so a square that comes to rest on a portal is taken in the next.
      if (pf) start_flag[e] = ov ? 1 : 0;
      else if (ov) start_flag[e] = 0;
    }
    // The square waits a few frames after stopping, long enough for a goal opened by the last rube
    // to count its five steps or for a portal to take the square.
    if (stopped && k - stop_frame > 8) break;
    prev = pos;
  }
  out.end_index = line.stop;
  out.rubes = rubes;
  out.trail = trail;
  out.frames = stop_frame;
  return out;
}

// Copies from the oldest slot down, since the other direction would spread the newest bar over
// them all. The bar in slot 3 drops out and slot 0 is free for the new one.
void age(State& s) {
  for (int a = 3; a > 0; --a) s.bars[static_cast<std::size_t>(a)] = s.bars[static_cast<std::size_t>(a - 1)];
  s.bars[0] = Bar{};
}

}  // namespace

MoveResult apply_move(const Board& b, const State& s, Dir d) {
  MoveResult r;
  // The gauge: refused by a wall, a move block, a trail bar or the tail block.
  const int next = b.step(s.pos, d);
  // Tests the bars before they age, so a bar about to break still refuses the first step. A square
  // standing on a bar can move nowhere, which is the stuck case set further down.
  if (next < 0 || !b.walkable(next) || s.covered(b, next) || s.covered(b, s.pos)) return r;
  const bool on_portal = portal_live(b, s, b.portal_at(s.pos));
  if (s.trail && !on_portal && d == opposite(static_cast<Dir>(s.facing))) return r;

  // The move lays its bar and counts: every bar ages by one, those four moves old break.
  State n = s;
  // The rest of the line is tested against the aged bars, so the slide may run through the one
  // that has just broken. The first cell is free in both, so the line has at least one step.
  age(n);
  Line line;
  line.cells.push_back(s.pos);
  for (int c = next;; c = b.step(c, d)) {
    if (c < 0 || !b.walkable(c)) break;
    // Remembers what ends the line, because simulate stops the square differently at a bar and at
    // a wall.
    if (n.covered(b, c)) { line.bar_ahead = true; break; }
    line.cells.push_back(c);
  }
  line.stop = static_cast<int>(line.cells.size()) - 1;
  std::vector<Endpoint> ends;
  for (int k = 0; k <= line.stop; ++k) {
    const int p = b.portal_at(line.cells[static_cast<std::size_t>(k)]);
    if (portal_live(b, s, p)) ends.push_back({p, line.cells[static_cast<std::size_t>(k)], k * kCell});
  }
  const SlideOut near = simulate(b, s, line, ends, kPortalNear);
  const SlideOut far = simulate(b, s, line, ends, kPortalFar);
  // The result is taken from the nearer distance; the flag tells the caller that the portal's
  // angle could change it.
  r.uncertain = !(near == far);
  const SlideOut& o = near;
  r.frames = o.frames;
  const int end = o.end_index;
  for (int k = 0; k <= end; ++k) r.passed.push_back(line.cells[static_cast<std::size_t>(k)]);
  for (int c : r.passed) r.crosses_beam = r.crosses_beam || b.on_beam(c);
  if (o.won) {
    // A winning slide over a beam still loses when it lasts longer than kBeamCrossFrames.
    r.outcome = r.crosses_beam && r.frames > kBeamCrossFrames ? Outcome::dies : Outcome::won;
    return r;
  }
  // Length end covers the cells from the start up to the one before the square's new cell.
  n.bars[0] = Bar{s.pos, static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(end)};
  n.pos = static_cast<std::uint8_t>(line.cells[static_cast<std::size_t>(end)]);
  n.facing = static_cast<std::uint8_t>(d);
  n.trail = o.trail;
  n.rubes = o.rubes;
  n.on_exit = false;
  r.outcome = Outcome::moved;
  if (o.teleport) {
    const Endpoint& e = ends[static_cast<std::size_t>(o.via)];
    const PortalPair& pp = b.portals[static_cast<std::size_t>(e.pair)];
    const int partner = pp.a == e.cell ? pp.b : pp.a;
    // A teleport ages the bars a second time, so the bar just laid moves to slot 1 and older ones
    // break a move sooner.
    age(n);
    n.pos = static_cast<std::uint8_t>(partner);
    n.on_exit = true;
    if (pp.pair == 1) {
      n.pair1_gone = true;
      n.trail = false;
    }
    r.teleports = 1;
    r.passed.push_back(partner);
    // Landing on a live trail bar: every swipe is refused from then on.
    if (n.covered(b, partner)) r.outcome = Outcome::stuck;
    r.crosses_beam = r.crosses_beam || b.on_beam(partner);
  }
  // Comes last so that dying overrides both moved and stuck. Resting on a beam kills at once,
  // crossing one does so just in a long slide.
  if (b.on_beam(n.pos) || (r.crosses_beam && r.frames > kBeamCrossFrames)) r.outcome = Outcome::dies;
  r.next = n;
  return r;
}

// Explores the states forward, then measures the distance to a win backward, and last walks down
// those distances to read off a shortest solution. Past limit it returns early, with no moves and
// states not filled in. uncertain covers every move tried, not just those of the solution.
Solution solve(const Board& b, Dir prefer_first, std::size_t limit) {
  Solution sol;
  std::vector<State> states;
  std::unordered_map<State, int, StateHash> index;
  std::vector<std::array<int, 4>> succ;  // -1 refused, -2 won, else state index
  states.push_back(initial_state(b));
  index.emplace(states[0], 0);
  constexpr int kRefused = -1, kWon = -2;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states.size() > limit) return sol;
    std::array<int, 4> out{kRefused, kRefused, kRefused, kRefused};
    // A copy, not a reference: push_back below may move the vector's storage while this state is
    // in use.
    const State s = states[i];
    for (int k = 0; k < 4; ++k) {
      const MoveResult m = apply_move(b, s, kDirs[static_cast<std::size_t>(k)]);
      if (m.uncertain) sol.uncertain = true;
      // Deadly moves are left out like refused ones. A stuck state does enter the graph, where it
      // becomes a dead end.
      if (m.outcome == Outcome::refused || m.outcome == Outcome::dies) continue;
      if (m.outcome == Outcome::won) { out[static_cast<std::size_t>(k)] = kWon; continue; }
      State n = m.next;
      // The number offered is the place the state will take in states, so the map and the vector
      // stay in step; a known state yields its old number.
      auto [it, fresh] = index.emplace(n, static_cast<int>(states.size()));
      if (fresh) states.push_back(n);
      out[static_cast<std::size_t>(k)] = it->second;
    }
    succ.push_back(out);
  }
  sol.states = states.size();
  // Distance to a win, by breadth-first search over the reversed graph.
  const int kInf = std::numeric_limits<int>::max();
  std::vector<int> dist(states.size(), kInf);
  std::vector<std::vector<int>> pred(states.size());
  std::deque<int> queue;
  for (std::size_t i = 0; i < states.size(); ++i)
    for (int t : succ[i]) {
      // A state with several winning moves enters the queue once, at distance 1.
      if (t == kWon && dist[i] == kInf) { dist[i] = 1; queue.push_back(static_cast<int>(i)); }
      if (t >= 0) pred[static_cast<std::size_t>(t)].push_back(static_cast<int>(i));
    }
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (int p : pred[static_cast<std::size_t>(v)])
      if (dist[static_cast<std::size_t>(p)] == kInf) {
        dist[static_cast<std::size_t>(p)] = dist[static_cast<std::size_t>(v)] + 1;
        queue.push_back(p);
      }
  }
  for (int dd : dist)
    if (dd == kInf) ++sol.dead_ends;
  if (dist[0] == kInf) return sol;
  sol.solvable = true;
  // Counts the moves to a win when k is played next, or gives 0 if that way has none. A winning
  // move gives 1; a move to a state at distance 3 gives 4.
  auto via = [&](int from, int k) {
    const int t = succ[static_cast<std::size_t>(from)][static_cast<std::size_t>(k)];
    if (t == kWon) return 1;
    if (t < 0 || dist[static_cast<std::size_t>(t)] == kInf) return 0;
    return dist[static_cast<std::size_t>(t)] + 1;
  };
  for (int k = 0; k < 4; ++k) sol.shortest_by_first[static_cast<std::size_t>(kDirs[static_cast<std::size_t>(k)])] = via(0, k);
  int cur = 0;
  bool first = true;
  while (true) {
    int best = -1;
    const int want = dist[static_cast<std::size_t>(cur)];
    if (first) {
      // Relies on kDirs holding the direction of value k + 1 at index k, so prefer_first must be 1
      // to 4. It is taken just when it is as short as the best move.
      const int pk = static_cast<int>(prefer_first) - 1;
      if (via(cur, pk) == want) best = pk;
    }
    // A move with the wanted length exists, because the distance was built from one. The distance
    // falls by one each round, so the loop ends.
    for (int k = 0; k < 4 && best < 0; ++k)
      if (via(cur, k) == want) best = k;
    first = false;
    const Dir d = kDirs[static_cast<std::size_t>(best)];
    sol.moves.push_back(d);
    const MoveResult m = apply_move(b, states[static_cast<std::size_t>(cur)], d);
    sol.frames += m.frames;
    sol.teleports += m.teleports;
    const int t = succ[static_cast<std::size_t>(cur)][static_cast<std::size_t>(best)];
    if (t == kWon) break;
    cur = t;
  }
  return sol;
}

// Stops at the first move that is refused, wins or dies, and end then holds the state before that
// move. After a stuck move it holds the state after it. An empty list gives moved.
Outcome play(const Board& b, const std::vector<Dir>& moves, State* end) {
  State s = initial_state(b);
  Outcome last = Outcome::moved;
  for (Dir d : moves) {
    const MoveResult m = apply_move(b, s, d);
    last = m.outcome;
    if (m.outcome == Outcome::refused || m.outcome == Outcome::won || m.outcome == Outcome::dies) break;
    s = m.next;
    if (m.outcome == Outcome::stuck) break;
  }
  if (end) *end = s;
  return last;
}

// Reads a drawn board: # outside, B a move block, S the square, G the goal, o a rube, a to j laser
// kinds 1 to 10, and 1 to 7 portal pairs. Other characters are plain floor. Throws
// std::invalid_argument on uneven rows, a single portal or a missing S.
Board board_from_text(const std::vector<std::string>& rows) {
  Board b(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
  std::array<PortalPair, 8> pairs{};
  for (int r = 0; r < b.h; ++r) {
    if (static_cast<int>(rows[static_cast<std::size_t>(r)].size()) != b.w)
      throw std::invalid_argument("board rows differ in length");
    for (int c = 0; c < b.w; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const int i = b.at(c, r);
      b.cells[static_cast<std::size_t>(i)] = ch == '#' ? Cell::outside : ch == 'B' ? Cell::block : Cell::floor;
      if (ch == 'S') b.start = i;
      if (ch == 'G') b.goal = i;
      if (ch == 'o') b.rubes.push_back(i);
      if (ch >= 'a' && ch <= 'j') b.lasers.push_back({ch - 'a' + 1, i});
      if (ch >= '1' && ch <= '7') {
        PortalPair& p = pairs[static_cast<std::size_t>(ch - '0')];
        p.pair = ch - '0';
        (p.a < 0 ? p.a : p.b) = i;
      }
    }
  }
  // Adds the pairs in rising number, as level_from_records does; slot 0 has no digit and stays
  // unused.
  for (const PortalPair& p : pairs)
    if (p.a >= 0) {
      if (p.b < 0) throw std::invalid_argument("a portal without its partner");
      b.portals.push_back(p);
    }
  if (b.start < 0) throw std::invalid_argument("a board needs its square S");
  set_beams(b);
  return b;
}

std::string moves_text(const std::vector<Dir>& moves) {
  std::string s;
  for (Dir d : moves) s += dir_letter(d);
  return s;
}

}  // namespace author
