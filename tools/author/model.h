// The authoring tool's model of a board: the grid, the square's slide and stops, the gauge's
// refusals, trail bars ageing by the move counter, the tail block, rubes and the goal's opening
// delay, portals and move blocks. It works on cells, and on pixels and frames inside one slide,
// where the game's outcome depends on them (the goal's delay, portal holds).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace author {

// Move codes, as the move record and the hint files hold them.
enum Dir : int { up = 1, right = 2, down = 3, left = 4 };
inline constexpr std::array<Dir, 4> kDirs = {up, right, down, left};
Dir opposite(Dir d);
char dir_letter(Dir d);  // U R D L

inline constexpr int kCell = 54;
inline constexpr int kMaxCells = 250;
inline constexpr int kMaxRubes = 16;

enum class Cell : std::uint8_t { outside, floor, block };  // block: a move block on the floor

struct PortalPair {
  int pair = 2;  // 1 single use, 2..7 reusable
  int a = -1, b = -1;
};

// A laser emitter of kind 1..10 (`laser`, `laser2` .. `laser10`): the beams it fires.
struct Laser {
  int kind = 1;
  int cell = -1;
};
std::vector<Dir> beam_dirs(int kind);

// A board on a local grid; cell index = row * w + column.
struct Board {
  int w = 0, h = 0;
  std::vector<Cell> cells;
  int start = -1;
  int goal = -1;
  std::vector<int> rubes;
  std::vector<PortalPair> portals;
  std::vector<Laser> lasers;
  std::vector<std::uint8_t> beam;  // 1 on every cell a beam crosses (see set_beams)

  Board() = default;
  Board(int w_, int h_) : w(w_), h(h_), cells(static_cast<std::size_t>(w_ * h_), Cell::outside) {}
  bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < w && r < h; }
  int at(int c, int r) const { return r * w + c; }
  Cell cell(int i) const { return cells[static_cast<std::size_t>(i)]; }
  bool walkable(int i) const { return cell(i) == Cell::floor; }
  // The neighbour of a cell in a direction, or -1 off the grid.
  int step(int i, Dir d) const;
  // The portal pair index standing on a cell, or -1.
  int portal_at(int i) const;
  bool on_beam(int i) const { return !beam.empty() && beam[static_cast<std::size_t>(i)]; }
};

// Marks the cells the lasers' beams cross: from the emitter's cell along each beam to the last
// cell before a wall or a move block (trail bars do not stop a beam).
void set_beams(Board& b);

// The longest a move may take while it crosses a beam line: a charge takes 34 frames, the
// swipe 3, so a move started when no beam is live and no charge has begun is safe.
inline constexpr int kBeamCrossFrames = 28;

// One trail bar: the cells it covers, from `start` along `dir`, `len` cells.
struct Bar {
  std::uint8_t start = 0, dir = 0, len = 0;  // len 0: no bar
  bool operator==(const Bar&) const = default;
};

// The square's situation between moves. Bars are kept by age (moves and teleports since laid).
struct State {
  std::uint8_t pos = 0;
  std::uint16_t rubes = 0;          // bit i: rube i still on the board
  std::uint8_t facing = up;         // direction of the last move that laid a bar
  bool trail = false;               // the square keeps a tail block
  bool on_exit = false;             // sitting on the exit portal after a teleport, not stopped since
  bool pair1_gone = false;          // the single-use pair has been used
  std::array<Bar, 4> bars{};        // index = age 0..3

  bool operator==(const State&) const = default;
  bool covered(const Board& b, int cell) const;  // by any live bar
};

struct StateHash {
  std::size_t operator()(const State& s) const;
};

// stuck: the square has landed on a live trail bar and every swipe is refused from then on;
// dies: the move ends on a beam line, or takes too long over one to be made safely.
enum class Outcome { refused, moved, won, stuck, dies };

struct MoveResult {
  Outcome outcome = Outcome::refused;
  State next;
  bool uncertain = false;   // the game's outcome depends on a portal's turn at that frame
  int frames = 0;           // frames of motion (slide plus portal hold)
  int teleports = 0;
  bool crosses_beam = false;
  std::vector<int> passed;  // cells the square covered (start and end included)
};

// Starting state of a board.
State initial_state(const Board& b);
// One swipe from a state.
MoveResult apply_move(const Board& b, const State& s, Dir d);

struct Solution {
  bool solvable = false;
  std::vector<Dir> moves;   // a shortest solution
  std::size_t states = 0;   // reachable states
  std::size_t dead_ends = 0;  // reachable states from which the goal cannot be reached
  bool uncertain = false;   // some reachable move's outcome could not be told exactly
  std::array<int, 5> shortest_by_first{};  // shortest length starting with each direction (0: none)
  int frames = 0;           // frames of motion along the solution
  int teleports = 0;        // teleports along the solution
};

// Breadth-first search over every reachable state. `prefer_first`, when set, picks a shortest
// solution that starts with that direction if one exists. `limit` caps the number of states.
Solution solve(const Board& b, Dir prefer_first = up, std::size_t limit = 2000000);

// Plays moves from the start; returns the outcome of the last move played (refused stops early).
Outcome play(const Board& b, const std::vector<Dir>& moves, State* end = nullptr);

// A board from rows of text: '#' outside, '.' floor, 'S' start, 'G' goal, 'o' rube,
// 'B' move block, '1'..'7' a portal of that pair (two of each), 'a'..'j' a laser of kind
// 1..10. For tests and tools.
Board board_from_text(const std::vector<std::string>& rows);
std::string moves_text(const std::vector<Dir>& moves);

}  // namespace author
