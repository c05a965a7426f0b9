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

#include "app/setup.h"
#include "runtime/harness.h"
#include "state/game_state.h"
#include "tools/author/data.h"
#include "tools/author/player.h"

using namespace author;

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

using Player = GamePlayer;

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
  game_state.tut = game_state.tut_start = true;
  game_state.main_tut = 4;
  int played = 0;
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& r = *listed;
    if (r.kind != RoomKind::level || r.level < first || r.level > last) continue;
    ASSERT_GE(h.game().rooms().find(r.name), 0) << r.name;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file, r, err);
    ASSERT_TRUE(lv) << err;
    std::vector<Dir> moves;
    if (r.has_hint()) {
      auto hint = read_hint_file(kData + "/" + r.hint_file, err);
      ASSERT_TRUE(hint) << err;
      moves = *hint;
    } else {
      moves = solve(lv->board).moves;
    }
    ASSERT_TRUE(h.enter(r.name)) << r.name;
    Player p(h);
    ASSERT_TRUE(p.square()) << r.name << " builds no square";
    // Timed levels are played at two seconds a move: the light must last.
    const int pace = options_of(r).has_goal_timer ? 120 : 0;
    EXPECT_EQ(p.play(moves, crossings(lv->board, moves), pace), "") << "level " << r.level << " (" << r.name << "), moves " << moves_text(moves);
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
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& r = *listed;
    if (r.kind != RoomKind::tutorial) continue;
    ASSERT_GE(h.game().rooms().find(r.name), 0) << r.name;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file, r, err);
    ASSERT_TRUE(lv) << err;
    const std::vector<Dir> moves = solve(lv->board, first_move(r)).moves;
    ASSERT_TRUE(h.enter(r.name)) << r.name;
    Player p(h);
    // In the first room the tutorial square greets the player before it turns into the square.
    for (int f = 0; f < 4000 && !p.square(); ++f) h.run(1);
    ASSERT_TRUE(p.square()) << r.name << " never hands the player a square";
    EXPECT_EQ(p.play(moves, crossings(lv->board, moves)), "") << r.name << ", moves " << moves_text(moves);
  }
}
