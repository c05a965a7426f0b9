// The game state record as the trace lists it: every field under its own name, flags as 0 or 1.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runtime/instance.h"
#include "state/game_state.h"

namespace {
// A repeated name overwrites its entry in values but still raises count, so the two sizes agree
// only when no name comes twice.
struct Collect : rt::FieldList {
  std::map<std::string, double> values;
  int count = 0;
  void add(const char* name, double value) override {
    values[name] = value;
    ++count;
  }
};
}  // namespace

TEST(StateRecord, TheTraceListsEveryFieldOnceWithFlagsAsNumbers) {
  // game_state is shared by the whole program, so the test starts from defaults and puts them back
  // at the end.
  game_state = GameState{};
  game_state.level_count = 12;
  game_state.tut = game_state.tut_start = true;
  game_state.music = false;
  game_state.main_tut = 4;
  game_state.retry = 6;
  game_state.dep = -3;
  Collect c;
  game_state_fields(c);
  EXPECT_EQ(c.count, 20);
  EXPECT_EQ(c.values.size(), 20u) << "no name twice";
  // Fields not set above appear with their defaults, such as make_count 1 and displayWidth 576. A
  // new listed field needs an entry here and a higher count.
  const std::map<std::string, double> expect = {
      {"level_count", 12}, {"make_count", 1},   {"tut", 1},          {"tut_start", 1},    {"main_tut", 4},
      {"sound", 1},        {"music", 0},        {"rating", 0},       {"help", 0},         {"retry", 6},
      {"play_time", 0},    {"reload_time", 0},  {"timer_not", 0},    {"replay", 0},       {"select", 0},
      {"can_piano", 0},    {"displayWidth", 576}, {"displayHeight", 1024}, {"selected", 0}, {"dep", -3},
  };
  EXPECT_EQ(c.values, expect);
  game_state = GameState{};
}
