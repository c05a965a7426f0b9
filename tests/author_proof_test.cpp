// The proof of the shipped levels in the real game: every level room is entered headless, its
// hint file is played as real swipes, and the square must enter the goal and end the level. The
// tutorial rooms are played with the solutions the authoring tool finds for them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "author_lasers.h"
#include "flow/game_state.h"
#include "flow/setup.h"
#include "runtime/harness.h"
#include "tools/author/data.h"

using namespace author;

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

struct Square {
  double x = 0, y = 0, movement = 0, hore = 0, vert = 0, ending = 0;
};

double field(const nlohmann::json& inst, const char* name, double def = 0) {
  const auto& f = inst["fields"];
  if (f.contains(name) && f[name].is_number()) return f[name].get<double>();
  return def;
}

class Player {
 public:
  explicit Player(rt::Harness& h) : h_(h) {}

  std::optional<Square> square() const {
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

  bool exists(const char* kind) const {
    const nlohmann::json t = h_.trace({kind});
    for (const auto& i : t["instances"])
      if (i["kind"] == kind) return true;
    return false;
  }

  double goal_can() const {
    const nlohmann::json t = h_.trace({"reach"});
    for (const auto& i : t["instances"])
      if (i["kind"] == "reach") return field(i, "can");
    return -1;
  }

  // Waits until the square rests and takes swipes; answers the light-timer notice on the way.
  bool wait_at_rest(int limit = 900) {
    int still = 0;
    for (int f = 0; f < limit; ++f) {
      if (exists("timer_notification")) {
        h_.press(285, 550);
        h_.run(1);
        h_.release(285, 550);
        h_.run(1);
        still = 0;
        continue;
      }
      auto s = square();
      if (s && s->movement == 1 && s->hore == 0 && s->vert == 0) {
        if (++still >= 4) return true;
      } else {
        still = 0;
      }
      h_.run(1);
    }
    return false;
  }

  // One real swipe from the square's place on the screen, 60 screen pixels long.
  void swipe(Dir d) {
    const nlohmann::json t = h_.trace({"vumble"});
    const auto& v = t["view"];
    const auto s = square();
    const double vx = v["x"].get<double>(), vy = v["y"].get<double>();
    const double vw = v["w"].get<double>(), vh = v["h"].get<double>();
    const double sx = (s->x - vx) * 576.0 / vw, sy = (s->y - vy) * 1024.0 / vh;
    const double dx = d == right ? 60 : d == left ? -60 : 0, dy = d == down ? 60 : d == up ? -60 : 0;
    h_.swipe(sx, sy, sx + dx, sy + dy);
  }

  // Plays the moves and waits for the level's end; before a move that crosses a beam line it
  // waits at rest for the lasers' safe window. "" on success, else what went wrong.
  // `pace`: frames from one swipe to the next at least (a player taking two seconds a move).
  std::string play(const std::vector<Dir>& moves, const std::vector<bool>& crosses, int pace = 0) {
    long last = h_.frame() - pace;
    for (std::size_t k = 0; k < moves.size(); ++k) {
      if (!wait_at_rest()) return "the square did not come to rest before move " + std::to_string(k + 1);
      while (h_.frame() - last < pace) h_.run(1);
      last = h_.frame();
      if (goal_can() == 1) return "the goal took the square before move " + std::to_string(k + 1);
      if (k < crosses.size() && crosses[k])
        for (int f = 0; f < 700 && !author_test::beams_safe(h_.trace({})); ++f) h_.run(1);
      if (author_test::dying(h_.trace({"laser_col"}))) return "a beam killed the square before move " + std::to_string(k + 1);
      swipe(moves[k]);
    }
    // The level end: the square, in the goal, flies off and runs it; in the tutorial the goal's
    // ring may take the game on to the next room in that same frame.
    const std::string room = h_.game().room_name();
    bool entered = false;
    for (int f = 0; f < 1500; ++f) {
      if (h_.game().room_name() != room) return entered ? "" : "the room changed before the goal took the square";
      auto s = square();
      entered = entered || goal_can() == 1;
      if (s && s->ending == 1 && entered) return "";
      if (author_test::dying(h_.trace({"laser_col"}))) return "a beam killed the square after the last move";
      h_.run(1);
    }
    auto s = square();
    return "no level end after the last move: goal can " + std::to_string(goal_can()) + ", square at (" +
           (s ? std::to_string(s->x) + ", " + std::to_string(s->y) : std::string("none")) + ")";
  }

 private:
  rt::Harness& h_;
};

// Which moves of a solution cross a beam line, by the model.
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

// A save area whose save file says the tutorial is done, so a finished level shows its panel.
struct SaveArea {
  std::filesystem::path dir;
  explicit SaveArea(bool tutorial_done) {
    dir = std::filesystem::temp_directory_path() / ("author_proof_" + std::to_string(::getpid()) +
                                                    (tutorial_done ? "_done" : "_tut"));
    std::filesystem::create_directories(dir);
    if (tutorial_done)
      write_text_file((dir / "game.ini").string(),
                      "[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n[mian_tut]\nmian_tut=1\n");
  }
  ~SaveArea() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

rt::HarnessOptions options(const SaveArea& save) {
  rt::HarnessOptions o;
  o.data_dir = kData;
  o.save_dir = save.dir.string();
  return o;
}

}  // namespace

// The levels are played ten at a time, each ten in a test of its own, so they run side by side.
class AuthorProofLevels : public ::testing::TestWithParam<int> {};

TEST_P(AuthorProofLevels, EachLevelIsWonByItsHintInTheGame) {
  const int first = GetParam() * 10 + 1, last = first + 9;
  const auto start = std::chrono::steady_clock::now();
  const SaveArea save(true);
  rt::Harness h([](rt::Game& g) { vumbly_setup(g); }, options(save));
  game_state.tut = game_state.tut_start = 1;
  game_state.main_tut = 4;
  int played = 0;
  for (const RoomSpec& r : rooms()) {
    if (r.role != Role::level || r.level < first || r.level > last) continue;
    ASSERT_GE(h.game().room_find(r.room), 0) << r.room;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file(), r, err);
    ASSERT_TRUE(lv) << err;
    std::vector<Dir> moves;
    if (r.hint) {
      auto hint = read_hint_file(kData + "/" + r.hint_file(), err);
      ASSERT_TRUE(hint) << err;
      moves = *hint;
    } else {
      moves = solve(lv->board).moves;
    }
    ASSERT_TRUE(h.enter(r.room)) << r.room;
    Player p(h);
    ASSERT_TRUE(p.square()) << r.room << " builds no square";
    // Timed levels are played at two seconds a move: the light must last.
    const int pace = r.opts().goal_timer ? 120 : 0;
    EXPECT_EQ(p.play(moves, crossings(lv->board, moves), pace), "") << "level " << r.level << " (" << r.room << "), moves " << moves_text(moves);
    ++played;
  }
  EXPECT_EQ(played, 10);
#ifndef VUMBLY_SANITIZED
  // Ten levels play in about a second in an optimised build; a game grown slow fails here.
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(secs, 30.0);
#else
  (void)start;
#endif
}

INSTANTIATE_TEST_SUITE_P(Tens, AuthorProofLevels, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Levels" + std::to_string(i.param * 10 + 1) + "To" + std::to_string(i.param * 10 + 10);
                         });

TEST(AuthorProof, TutorialRoomsAreWonByTheirOwnSolutions) {
  const SaveArea save(false);
  rt::Harness h([](rt::Game& g) { vumbly_setup(g); }, options(save));
  game_state = GameState{};
  for (const RoomSpec& r : rooms()) {
    if (r.role != Role::tutorial1 && r.role != Role::tutorial2 && r.role != Role::tutorial3) continue;
    ASSERT_GE(h.game().room_find(r.room), 0) << r.room;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file(), r, err);
    ASSERT_TRUE(lv) << err;
    const std::vector<Dir> moves = solve(lv->board, static_cast<Dir>(r.first_dir)).moves;
    ASSERT_TRUE(h.enter(r.room)) << r.room;
    Player p(h);
    // In the first room the tutorial square greets the player before it turns into the square.
    for (int f = 0; f < 4000 && !p.square(); ++f) h.run(1);
    ASSERT_TRUE(p.square()) << r.room << " never hands the player a square";
    EXPECT_EQ(p.play(moves, crossings(lv->board, moves)), "") << r.room << ", moves " << moves_text(moves);
  }
}
