// The move record "inst.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "play/move_record.h"
#include "runtime/kvfile.h"
#include "tests/play_board.h"

using namespace playtest;

namespace {

// The square starts in the bottom-left corner, so swipes up and right both have room to move.
Board record_board(const std::string& save) {
  Board b;
  b.save_dir = save;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<vumble>(cx(1), cy(12));
  };
  return b;
}

// A scratch save area. The tests declare it before the Board, so the folder is removed only after
// the harness is gone.
struct TempDir {
  std::string path;
  TempDir() {
    // The process id and the object's address keep runs and tests that overlap in time out of each
    // other's folders.
    path = (std::filesystem::temp_directory_path() / ("vumbly_rec_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this))))
               .string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Opens the file afresh on each call, so it sees what is on disk. The default of -1 tells a
// missing key from a stored 0.
double key(const std::string& dir, int k) {
  return rt::KeyValueFile::open(dir + "/inst.ini").read_real("inst", std::to_string(k), -1);
}

// Up, right, down, left, up: five moves around the board from the bottom-left corner.
void five_moves(Board& b) {
  const double drags[][2] = {{0, -40}, {40, 0}, {0, 40}, {-40, 0}, {0, -40}};
  for (auto& d : drags) {
    b.swipe(d[0], d[1]);
    // Each move must come to rest before the next drag, or the keys would not match the list of
    // drags.
    b.settle();
    b.h->run();
  }
}

}  // namespace

TEST(PlayMoveRecord, FirstSquareCreatesSeventyZeroKeys) {
  TempDir dir;
  Board b = record_board(dir.path);
  b.start();
  auto f = rt::KeyValueFile::open(dir.path + "/inst.ini");
  ASSERT_TRUE(f.section_exists("inst"));
  for (int k = 0; k < 70; ++k) EXPECT_EQ(f.read_real("inst", std::to_string(k), -1), 0) << k;
  EXPECT_FALSE(f.key_exists("inst", "70"));
  EXPECT_EQ(b.sq().inst.size(), 70u);
}

TEST(PlayMoveRecord, ShorterAttemptKeepsLaterKeysOfTheLongerOne) {
  TempDir dir;
  Board b = record_board(dir.path);
  b.start();
  five_moves(b);
  EXPECT_EQ(b.sq().save_movement, 5);
  EXPECT_EQ(key(dir.path, 5), move_up);
  b.h->game().rooms().restart();
  b.h->run();
  EXPECT_EQ(b.sq().save_movement, 0);
  // These three moves go to keys 1 to 3, replacing up, right, down with right, up, left. Keys 4
  // and 5 keep left and up from the longer attempt, and key 0 stays 0 because the first move is
  // stored under key 1.
  const double drags[][2] = {{40, 0}, {0, -40}, {-40, 0}};
  for (auto& d : drags) {
    b.swipe(d[0], d[1]);
    b.settle();
    b.h->run();
  }
  EXPECT_EQ(key(dir.path, 0), 0);
  EXPECT_EQ(key(dir.path, 1), move_right);
  EXPECT_EQ(key(dir.path, 2), move_up);
  EXPECT_EQ(key(dir.path, 3), move_left);
  EXPECT_EQ(key(dir.path, 4), move_left);  // from the first attempt
  EXPECT_EQ(key(dir.path, 5), move_up);
}

TEST(PlayMoveRecord, SeventiethMoveWritesANewKey) {
  TempDir dir;
  Board b = record_board(dir.path);
  b.start();
  // Stands in for 69 played moves. The next one goes to key 70, one past the initial keys 0 to 69,
  // so the list grows to 71.
  b.sq().save_movement = 69;
  b.swipe(0, -40);
  EXPECT_EQ(key(dir.path, 70), move_up);
  EXPECT_EQ(b.sq().inst.size(), 71u);
}

TEST(PlayMoveRecord, DamagedRecordNeverCrashesAndIsRebuilt) {
  // The first string needs its explicit length, since it begins with a zero byte and would
  // otherwise be cut to nothing.
  const std::string garbage[] = {
      std::string("\0\x01\xff\xfe[inst\n=\n", 12),
      std::string(200000, 'x'),
      "[inst]\n1=abc\n2=\n0=1e999\n",
      "[other]\na=1\n",
  };
  for (const std::string& g : garbage) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the damaged file is complete on
    // disk before the board starts.
    std::ofstream(dir.path + "/inst.ini", std::ios::binary) << g;
    std::ofstream(dir.path + "/keep.txt") << "untouched";
    Board b = record_board(dir.path);
    b.start();
    b.swipe(0, -40);
    EXPECT_EQ(key(dir.path, 1), move_up);
    // Either a rebuilt 0 or a missing key is accepted for a move not yet made, but no leftover
    // value from the damaged file.
    EXPECT_EQ(key(dir.path, 2) == 0 || key(dir.path, 2) == -1, true);
    std::ifstream keep(dir.path + "/keep.txt");
    std::string s;
    keep >> s;
    EXPECT_EQ(s, "untouched");
  }
}
