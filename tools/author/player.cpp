/*
 * Drives the running game through its harness from frame to frame and reads its state back from
 * JSON traces. Playing a solution repeats one cycle per move: wait for rest, hold to the pace,
 * wait for the lasers if the model marks the move as crossing a beam, then swipe. Every frame goes
 * through run, so the after_frame hook sees them all. The flags from crossings must belong to the
 * same move list, since they are matched by index.
 */
#include "tools/author/player.h"

namespace author {

namespace {

// The "fields" object must be present; a name that is missing or not a number, a boolean included,
// gives def. Each caller picks the default that suits its test.
double field(const nlohmann::json& inst, const char* name, double def = 0) {
  const auto& f = inst["fields"];
  return f.contains(name) && f[name].is_number() ? f[name].get<double>() : def;
}

bool is_emitter(const std::string& kind) { return kind.rfind("laser", 0) == 0 && kind.find('_') == std::string::npos; }

}  // namespace

// A beam without an alpha field counts as fully bright, while an emitter without disc_scale counts
// as idle. The 0.999 bound leaves room for rounding in a disc that is back at full scale.
bool beams_safe(const nlohmann::json& trace) {
  for (const auto& i : trace["instances"]) {
    const std::string kind = i["kind"].get<std::string>();
    if (kind == "real_laser" && field(i, "alpha", 1) > 0.3) return false;
    if (kind == "laser_col") return false;
    if (is_emitter(kind) && field(i, "happen", 1) == 1 && field(i, "disc_scale", 1) < 0.999) return false;
  }
  return true;
}

bool dying(const nlohmann::json& trace) {
  for (const auto& i : trace["instances"])
    if (i["kind"] == "laser_col") return true;
  return false;
}

std::vector<bool> crossings(const Board& b, const std::vector<Dir>& moves) {
  std::vector<bool> out;
  State s = initial_state(b);
  for (Dir d : moves) {
    const MoveResult m = apply_move(b, s, d);
    out.push_back(m.crosses_beam);
    s = m.next;
  }
  return out;
}

void GamePlayer::run(int frames) {
  for (int f = 0; f < frames; ++f) {
    h_.run(1);
    if (after_frame) after_frame();
  }
}

std::optional<GamePlayer::Square> GamePlayer::square() const {
  const nlohmann::json t = h_.trace({"vumble"});
  for (const auto& i : t["instances"]) {
    if (i["kind"] != "vumble") continue;
    Square s;
    s.x = i["x"].get<double>();
    s.y = i["y"].get<double>();
    s.movement = field(i, "movement");
    s.hore = field(i, "hore");
    s.vert = field(i, "vert");
    s.ending = field(i, "ending");
    return s;
  }
  return std::nullopt;
}

bool GamePlayer::exists(const char* kind) const {
  const nlohmann::json t = h_.trace({kind});
  for (const auto& i : t["instances"])
    if (i["kind"] == kind) return true;
  return false;
}

double GamePlayer::goal_can() const {
  const nlohmann::json t = h_.trace({"reach"});
  for (const auto& i : t["instances"])
    if (i["kind"] == "reach") return field(i, "can");
  return -1;
}

// Rest must hold for four checks in a row, so a single still frame does not count. Tapping the
// notice away takes two frames but one pass of limit, and restarts the count.
bool GamePlayer::wait_at_rest(int limit) {
  int still = 0;
  for (int f = 0; f < limit; ++f) {
    if (exists("timer_notification")) {
      h_.press(285, 550);
      run(1);
      h_.release(285, 550);
      run(1);
      still = 0;
      continue;
    }
    auto s = square();
    if (s && s->movement == 1 && s->hore == 0 && s->vert == 0) {
      if (++still >= 4) return true;
    } else {
      still = 0;
    }
    run(1);
  }
  return false;
}

void GamePlayer::swipe(Dir d) {
  const nlohmann::json t = h_.trace({"vumble"});
  const auto& v = t["view"];
  const auto s = square();
  const double vx = v["x"].get<double>(), vy = v["y"].get<double>();
  const double vw = v["w"].get<double>(), vh = v["h"].get<double>();
  // Room coordinates become positions on the 576 x 1024 screen: in a 720-wide view, a square 360
  // from the left edge is pressed at x 288.
  const double sx = (s->x - vx) * 576.0 / vw, sy = (s->y - vy) * 1024.0 / vh;
  const double dx = d == right ? 60 : d == left ? -60 : 0, dy = d == down ? 60 : d == up ? -60 : 0;
  h_.press(sx, sy);
  run(1);
  h_.move(sx + dx, sy + dy);
  run(1);
  h_.release(sx + dx, sy + dy);
  run(1);
}

std::string GamePlayer::play(const std::vector<Dir>& moves, const std::vector<bool>& crosses, int pace) {
  // Starting one pace in the past lets the first move go without delay.
  long last = h_.frame() - pace;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    if (!wait_at_rest()) return "the square did not come to rest before move " + std::to_string(k + 1);
    while (h_.frame() - last < pace) run(1);
    last = h_.frame();
    if (goal_can() == 1) return "the goal took the square before move " + std::to_string(k + 1);
    // Moves beyond the end of crosses count as not crossing. After 700 frames the swipe goes ahead
    // whatever the beams do.
    if (k < crosses.size() && crosses[k])
      for (int f = 0; f < 700 && !beams_safe(h_.trace({})); ++f) run(1);
    if (dying(h_.trace({"laser_col"}))) return "a beam killed the square before move " + std::to_string(k + 1);
    swipe(moves[k]);
  }
  // The level end: the square, in the goal, flies off and runs it; in the tutorial the goal's
  // ring may take the game on to the next room in that same frame.
  const std::string room = h_.game().rooms().name();
  bool entered = false;
  for (int f = 0; f < 1500; ++f) {
    if (h_.game().rooms().name() != room) return entered ? "" : "the room changed before the goal took the square";
    auto s = square();
    // Once seen, the goal's capture is remembered, because a later room change or ending counts as
    // success only after it.
    entered = entered || goal_can() == 1;
    if (s && s->ending == 1 && entered) return "";
    if (dying(h_.trace({"laser_col"}))) return "a beam killed the square after the last move";
    run(1);
  }
  auto s = square();
  return "no level end after the last move: goal can " + std::to_string(goal_can()) + ", square at (" +
         (s ? std::to_string(s->x) + ", " + std::to_string(s->y) : std::string("none")) + ")";
}

}  // namespace author
