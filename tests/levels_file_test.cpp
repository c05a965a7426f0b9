// The level file format: splitting, reading, writing, and a seeded mutation run over fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include "runtime/log.h"
#include "runtime/paths.h"
#include "tests/levels_test_util.h"

using namespace leveltest;

// A piece counts once a separator closes it, so text after the last bar is dropped: "a|b" gives
// {"a"} and "abc" gives nothing. Two bars side by side enclose an empty piece, which is kept:
// "a||" gives "a" and "".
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
  // first is looked at after the second call: with storage shared between calls it would now hold
  // the one piece of "9|" instead of three.
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(second, std::vector<std::string>{"9"});
}

TEST(LevelsFile, ReaderTakesTheRecordsOfTheFirstLineInOrder) {
  const std::string A = rec(1, 2, 7), B = rec(3, 4, 8);
  struct Case {
    const char* name;
    std::string text;
    std::vector<double> xs;  // x of each record the action sees
    bool in_part;            // something of the file was not read
  };
  // White space after the last bar, line breaks included, leaves in_part false; an unclosed
  // record, text on a second line or a skipped piece sets it. [1,2] and "s" are valid JSON and
  // still skipped, because a record has to be an object. The binary case passes its length, 4,
  // since a C string would end at the \0 before the bar.
  const Case cases[] = {
      {"two records", A + "|" + B + "|", {1, 3}, false},
      {"a line break after the records", A + "|" + B + "|\r\n \n", {1, 3}, false},
      {"last without bar", A + "|" + B, {1}, true},
      {"no bar at all", A, {}, true},
      {"empty file", "", {}, false},
      {"empty first line", "\n" + A + "|", {}, true},
      {"second line ignored", A + "|\n" + B + "|", {1}, true},
      {"crlf line", A + "|\r\n" + B + "|", {1}, true},
      {"broken pieces skipped", A + "||{\"x\":|[1,2]|\"s\"|" + B + "|", {1, 3}, true},
      {"binary bytes", std::string("\x01\xff\0|", 4) + A + "|", {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    rt::set_data_dir(d.path);
    d.write("lvl.ini", c.text);
    std::vector<double> xs;
    const LevelFileRead r =
        read_level_file(LevelPlace::data, "lvl.ini", [&](const rt::json& m) { xs.push_back(*record_number(m, "x")); });
    EXPECT_EQ(r.status, LevelFileRead::read);
    EXPECT_EQ(r.in_part, c.in_part);
    EXPECT_EQ(xs, c.xs);
  }
  TempDir d;
  rt::set_data_dir(d.path);
  int calls = 0;
  EXPECT_EQ(read_level_file(LevelPlace::data, "missing.ini", [&](const rt::json&) { ++calls; }).status,
            LevelFileRead::missing);
  EXPECT_EQ(read_level_file(LevelPlace::data, "../etc/passwd", [&](const rt::json&) { ++calls; }).status,
            LevelFileRead::missing);
  // calls is shared by both reads above, so 0 shows that the action ran for neither name.
  EXPECT_EQ(calls, 0);
}

// What stands under a level file's name is named as it is: a directory or a FIFO is not a
// missing file, nor is one that cannot be read; a data folder missing altogether is said once.
TEST(LevelsFile, TheReaderNamesWhatItFindsInsteadOfALevelFile) {
  rt::debug_log_set_quiet(true);
  TempDir d;
  rt::set_data_dir(d.path);
  std::filesystem::create_directory(d.path + "/dir.ini");
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so a
  // reader that opened it like a file would hang the test.
  ASSERT_EQ(::mkfifo((d.path + "/fifo.ini").c_str(), 0600), 0);
  // A link to itself cannot be opened, even by the superuser.
  std::filesystem::create_symlink("loop.ini", d.path + "/loop.ini");
  struct Case {
    const char* file;
    LevelFileRead::Status status;
    const char* what;
  };
  // The text in brackets for loop.ini is the system's message for ELOOP, so that row depends on
  // the C library's wording.
  const Case cases[] = {
      {"dir.ini", LevelFileRead::not_a_file, "is a directory, not a level file"},
      {"fifo.ini", LevelFileRead::not_a_file, "is a FIFO, not a level file"},
      {"loop.ini", LevelFileRead::unreadable, "level file could not be read (Too many levels of symbolic links)"},
      {"none.ini", LevelFileRead::missing, "level file missing"},
  };
  for (const Case& c : cases) {
    const LevelFileRead r = read_level_file(LevelPlace::data, c.file, [](const rt::json&) { FAIL(); });
    EXPECT_EQ(r.status, c.status) << c.file;
    EXPECT_EQ(r.what(), c.what) << c.file;
  }

  rt::set_data_dir(d.path + "/no-such-folder");
  // With the log cleared here, the three reads and the check_data_folder call below may add one
  // line between them.
  rt::debug_log_clear();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(read_level_file(LevelPlace::data, "game_world5.ini", [](const rt::json&) {}).status,
              LevelFileRead::no_data_folder);
  EXPECT_FALSE(check_data_folder());
  ASSERT_EQ(rt::debug_log_lines().size(), 1u) << "said once";
  EXPECT_EQ(rt::debug_log_lines()[0],
            "the data folder \"" + d.path + "/no-such-folder\" is missing: every level opens with an empty board");
  rt::set_data_dir(d.path);
  // The answer follows the folder set now; the failure above must not be remembered as the result.
  EXPECT_TRUE(check_data_folder());
}

TEST(LevelsFile, WriterReplacesMainIniWholeWithoutLineBreaks) {
  TempDir save;
  rt::set_save_dir(save.path);
  save.write("main.ini", "old contents\nsecond line\n");
  // The fields run x, y, image_index, image_yscale, image_xscale, vert, hor, so the first piece is
  // kind 3 with an x scale of 5 and hor 1.
  std::vector<level_record> pieces = {{108, 270, 3, 1, 5, 0, 1, 0, 0}, {135, 567, 5, 1, 1, 0, 0, 0, 2}};
  ASSERT_TRUE(write_level_file(pieces));
  std::ifstream in(save.path + "/main.ini", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // rfind from position 0 is a starts-with test. The prefix stops after 108, so it fits 108.0 as
  // well.
  EXPECT_EQ(text.rfind("{\"x\":108", 0), 0u);  // keys in the editor's order
  EXPECT_NE(text.find("\"image_index\":3.0,\"image_yscale\":1.0,\"image_xscale\":5.0,\"vert\":0.0,\"hor\":1.0"),
            std::string::npos);
  std::vector<double> kinds;
  read_level_file(LevelPlace::save, "main.ini", [&](const rt::json& m) { kinds.push_back(*record_number(m, "image_index")); });
  EXPECT_EQ(kinds, (std::vector<double>{3, 5}));
  // No pieces: an empty file.
  ASSERT_TRUE(write_level_file({}));
  // The file held two records just before, so a writer that did not cut the old contents would
  // leave a size above 0.
  EXPECT_EQ(std::filesystem::file_size(save.path + "/main.ini"), 0u);
}

// Mutated text has no expected board. Getting through the load and three frames is the check
// itself, and the tile limit is the one value asserted.
TEST(LevelsFile, SeededMutationsOfTheFixturesNeverCrashOrHang) {
  std::vector<std::string> seeds;
  for (const char* f : {"game_world42.ini", "game_world19.ini"}) {
    std::ifstream in(std::string(VUMBLY_FIXTURES_DIR) + "/levels/" + f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    seeds.push_back(ss.str());
  }
  // The seed is fixed and the numbers are drawn straight from the engine, so a round that fails in
  // one build fails there again on the next run.
  std::mt19937_64 rng(20261226);
  const std::string alphabet = "{}[]|\":,0123456789.-eE \n\r\\ux\xff";
  LevelOptions everything;
  everything.has_move_blocks = everything.has_goal_timer = everything.has_portal7 = true;
  everything.lasers = laser_style::lasers_set;
  for (int round = 0; round < 300; ++round) {
    std::string text = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 12);
    // An erase can empty the text, and the remainder by text.size() below would then divide by
    // zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 4) {
        case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + rng() % 8); break;
        case 2: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        // Copies a stretch of 1 to 64 bytes to another place, which can double whole fields or
        // bars. substr stops at the end of the text, so a long stretch near it is just shorter.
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
