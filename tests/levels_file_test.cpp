// The level file format: splitting, reading, writing, and a seeded mutation run over fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "runtime/paths.h"
#include "tests/levels_test_util.h"

using namespace leveltest;

// A part ends at its separator, and text after the last separator is dropped: "a|b" gives only
// "a", and "abc" gives nothing. An empty part is kept when a separator closes it, so "||x|" gives
// two empty strings and then "x". The level reader's rule for an unclosed last record follows the
// same pattern.
TEST(LevelsFile, StringSplitKeepsTheTextBeforeEachSeparator) {
  struct Case {
    std::string text;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"a|b|", {"a", "b"}}, {"a|b", {"a"}},        {"", {}},           {"abc", {}},
      {"|", {""}},          {"||x|", {"", "", "x"}}, {"a||", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(string_split(c.text, '|'), c.parts) << c.text;
  // Two calls return independent lists.
  auto first = string_split("1|2|3|", '|');
  auto second = string_split("9|", '|');
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(second, std::vector<std::string>{"9"});
}

TEST(LevelsFile, ReaderTakesTheRecordsOfTheFirstLineInOrder) {
  const std::string A = rec(1, 2, 7), B = rec(3, 4, 8);
  struct Case {
    const char* name;
    std::string text;
    std::vector<double> xs;  // x of each record the action sees
  };
  // The binary case passes its length, 4, because the text holds a zero byte that would otherwise
  // end the string early and lose the bar after it.
  const Case cases[] = {
      {"two records", A + "|" + B + "|", {1, 3}},
      {"last without bar", A + "|" + B, {1}},
      {"no bar at all", A, {}},
      {"empty file", "", {}},
      {"empty first line", "\n" + A + "|", {}},
      {"second line ignored", A + "|\n" + B + "|", {1}},
      {"crlf line", A + "|\r\n" + B + "|", {1}},
      {"broken pieces skipped", A + "||{\"x\":|[1,2]|\"s\"|" + B + "|", {1, 3}},
      {"binary bytes", std::string("\x01\xff\0|", 4) + A + "|", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    rt::set_data_dir(d.path);
    d.write("lvl.ini", c.text);
    std::vector<double> xs;
    // An empty file still returns true. The action dereferences the number unchecked, which works
    // because the broken pieces in these cases never reach it and each whole record has an x.
    EXPECT_TRUE(read_level_file(LevelPlace::data, "lvl.ini", [&](const rt::json& m) { xs.push_back(*record_number(m, "x")); }));
    EXPECT_EQ(xs, c.xs);
  }
  TempDir d;
  rt::set_data_dir(d.path);
  int calls = 0;
  // False is kept for a file that could not be opened by that name, including one that climbs out
  // of the data directory. The action must not run in either case.
  EXPECT_FALSE(read_level_file(LevelPlace::data, "missing.ini", [&](const rt::json&) { ++calls; }));
  EXPECT_FALSE(read_level_file(LevelPlace::data, "../etc/passwd", [&](const rt::json&) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

TEST(LevelsFile, WriterReplacesMainIniWholeWithoutLineBreaks) {
  TempDir save;
  rt::set_save_dir(save.path);
  save.write("main.ini", "old contents\nsecond line\n");
  // The fields run x, y, image_index, image_yscale, image_xscale, vert, hor, port_number and
  // timer. The first piece is therefore kind 3, scaled 5 across and 1 down, with hor 1.
  std::vector<level_record> pieces = {{108, 270, 3, 1, 5, 0, 1, 0, 0}, {135, 567, 5, 1, 1, 0, 0, 0, 2}};
  ASSERT_TRUE(write_level_file(pieces));
  std::ifstream in(save.path + "/main.ini", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // The reader stops at the first line break, so a break between records would hide the pieces
  // after it.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("{\"x\":108", 0), 0u);  // keys in the editor's order
  EXPECT_NE(text.find("\"image_index\":3.0,\"image_yscale\":1.0,\"image_xscale\":5.0,\"vert\":0.0,\"hor\":1.0"),
            std::string::npos);
  std::vector<double> kinds;
  read_level_file(LevelPlace::save, "main.ini", [&](const rt::json& m) { kinds.push_back(*record_number(m, "image_index")); });
  EXPECT_EQ(kinds, (std::vector<double>{3, 5}));
  // No pieces: an empty file.
  ASSERT_TRUE(write_level_file({}));
  EXPECT_EQ(std::filesystem::file_size(save.path + "/main.ini"), 0u);
}

// The damaged text goes through the whole loader and not just the parser. Apart from the tile
// limit, a round passes simply by finishing.
TEST(LevelsFile, SeededMutationsOfTheFixturesNeverCrashOrHang) {
  std::vector<std::string> seeds;
  for (const char* f : {"game_world42.ini", "game_world19.ini"}) {
    std::ifstream in(std::string(VUMBLY_FIXTURES_DIR) + "/levels/" + f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    seeds.push_back(ss.str());
  }
  // The fixed seed makes a failing round come back on the next run of the same build.
  std::mt19937_64 rng(20261226);
  // Mostly characters that mean something to the format: JSON punctuation, the record bar, digits,
  // exponents, line breaks and escapes, plus a byte that is not valid UTF-8.
  const std::string alphabet = "{}[]|\":,0123456789.-eE \n\r\\ux\xff";
  // With these options on, damaged records also reach the code for move blocks, the goal timer,
  // portal7 and lasers.
  LevelOptions everything;
  everything.has_move_blocks = everything.has_goal_timer = everything.has_portal7 = true;
  everything.lasers = laser_style::lasers_set;
  for (int round = 0; round < 300; ++round) {
    std::string text = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 12);
    // An erase can empty the text, and the modulo by its size below would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 4) {
        case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + rng() % 8); break;
        case 2: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        default: text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 64)); break;
      }
    }
    LoaderWorld w;
    w.data.write("f.ini", text);
    w.start("f.ini", everything);
    w.h->run(3);
    EXPECT_LE(rt::tiles().size(), static_cast<size_t>(kMaxFloorTiles));
  }
}
