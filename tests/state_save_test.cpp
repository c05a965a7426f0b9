// The game state record's start-up load and the save file "game.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "play/move_record.h"
#include "runtime/analytics.h"
#include "runtime/harness.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "state/save_file.h"

namespace {

// Runs the start-up load against real files in a harness save directory and compares two views of
// the result: the global game_state record and what a freshly opened KeyValueFile reads from disk.
// A typical case builds a SaveArea, writes a starting file or none, calls game_state_startup and
// checks both sides. Saving goes the other way: a test changes the record, then names the field to
// store. The record is global and outlives a test, so the SaveArea comes first because its
// constructor resets it.
struct SaveArea {
  rt::Harness h{[](rt::Game&) {}};
  SaveArea() {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
  }
  std::string path() const { return h.save_dir() + "/game.ini"; }
  void write(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
  rt::KeyValueFile file() const { return rt::KeyValueFile::open(path()); }
  // The game keeps each value under a key named like its section. The fallback -99 lies outside
  // every expected value, so a missing entry cannot pass for a stored 0.
  double stored(const char* s) const { return file().read_real(s, s, -99); }
};

const char* kSections[] = {"count", "tut", "tut_start", "main_tut", "sound", "music", "rating"};

}  // namespace

TEST(StateSave, FirstStartWritesEverySectionWithItsDefault) {
  SaveArea a;
  game_state.level_count = 9;  // whatever came before, the defaults are set first
  game_state.retry = 3;
  game_state.replay = true;
  game_state_startup();
  const double expect[] = {1, 0, 0, 0, 1, 1, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(a.stored(kSections[i]), expect[i]) << kSections[i];
  EXPECT_EQ(game_state.level_count, 1);
  EXPECT_EQ(game_state.make_count, 1);
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_EQ(game_state.replay, 0);
  EXPECT_EQ(game_state.tut, 0);
  // The sections stand in the order of the table.
  std::ifstream in(a.path());
  std::stringstream ss;
  ss << in.rdbuf();
  // Holds the previous header's offset, so each header must be found no earlier than the one
  // before it. Searching with both brackets keeps [tut] from matching inside [tut_start] or
  // [main_tut].
  size_t at = 0;
  for (const char* s : kSections) {
    size_t p = ss.str().find(std::string("[") + s + "]");
    ASSERT_NE(p, std::string::npos) << s;
    EXPECT_GE(p, at) << s;
    at = p;
  }
}

TEST(StateSave, OneSectionIsReadAndTheOthersAdded) {
  SaveArea a;
  a.write("[count]\ncount=12\n");
  game_state_startup();
  EXPECT_EQ(game_state.level_count, 12);
  EXPECT_EQ(game_state.make_count, 12);
  EXPECT_EQ(a.stored("count"), 12);
  EXPECT_EQ(a.stored("sound"), 1);
  EXPECT_EQ(a.stored("main_tut"), 0);
  EXPECT_EQ(a.stored("rating"), 0);
}

TEST(StateSave, SectionWithoutItsKeyReadsZero) {
  SaveArea a;
  // Only an absent section gets its default. Here [sound] holds a foreign key and [music] is
  // empty, so both read 0 although their default is 1.
  a.write("[sound]\nvolume=1\n[music]\n[count]\ncount=5\n");
  game_state_startup();
  EXPECT_EQ(game_state.sound, 0);
  EXPECT_EQ(game_state.music, 0);
  // A progress of 0 would lock every level: brought to 1.
  a.write("[count]\nother=3\n");
  // The second write replaced the whole file, and the record still holds 5 from the first load, so
  // a result of 1 shows that the level was set anew.
  game_state_startup();
  EXPECT_EQ(game_state.level_count, 1);
}

TEST(StateSave, OutOfRangeValuesAreBroughtIntoRangeNotWrittenBack) {
  struct Case {
    const char* text;
    double level, tut, sound, main_tut;
  };
  // The level is held to 1..71 and loses its fraction: 500 gives 71, -3 gives 1 and 7.6 gives 7.
  // The tut and sound values end as 0 or 1, so 5 becomes 1 while -2 and 0.2 become 0. main_tut
  // keeps 4 but turns 3 into 0. A non-finite number falls to the low end: nan gives level 1, inf
  // gives sound 0.
  const Case cases[] = {
      {"[count]\ncount=500\n", 71, 0, 1, 0},
      {"[count]\ncount=-3\n", 1, 0, 1, 0},
      {"[count]\ncount=7.6\n", 7, 0, 1, 0},
      {"[count]\ncount=71\n[tut]\ntut=5\n", 71, 1, 1, 0},
      {"[sound]\nsound=-2\n[tut]\ntut=0.2\n", 1, 0, 0, 0},
      {"[main_tut]\nmain_tut=3\n", 1, 0, 1, 0},
      {"[main_tut]\nmain_tut=4\n", 1, 0, 1, 4},
      {"[count]\ncount=nan\n[sound]\nsound=inf\n", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SaveArea a;
    a.write(c.text);
    const std::string before = a.file().serialise();
    game_state_startup();
    EXPECT_EQ(game_state.level_count, c.level);
    EXPECT_EQ(game_state.make_count, c.level);
    EXPECT_EQ(game_state.tut, c.tut);
    EXPECT_EQ(game_state.sound, c.sound);
    EXPECT_EQ(game_state.main_tut, c.main_tut);
    // The stored sections keep what they held (only missing ones were added after them).
    EXPECT_EQ(a.file().serialise().substr(0, before.size()), before);
  }
}

TEST(StateSave, GarbageFilesNeverCrashAndLeaveOtherFilesAlone) {
  const std::string garbage[] = {
      std::string("\0\0\xff[count\ncount=\x01\x02\n", 20),
      std::string(100000, '['),
      "[count]\ncount=" + std::string(80000, '9') + "\n",
      "count=4\n[]\n=\n[sound]]\nsound==1\n",
  };
  for (const std::string& g : garbage) {
    SaveArea a;
    a.write(g);
    std::ofstream(a.h.save_dir() + "/inst.ini") << "[inst]\n1=2\n";
    game_state_startup();
    EXPECT_GE(game_state.level_count, 1);
    EXPECT_LE(game_state.level_count, 71);
    EXPECT_EQ(rt::KeyValueFile::open(a.h.save_dir() + "/inst.ini").read_real("inst", "1", 0), 2);
  }
}

TEST(StateSave, FieldWritesTouchOnlyTheirSection) {
  SaveArea a;
  game_state_startup();
  game_state.sound = false;
  // The call receives only the field's name and takes the value from game_state, so the record has
  // to be changed first.
  save_game_field(SavedField::sound);
  EXPECT_EQ(a.stored("sound"), 0);
  game_state.sound = true;
  save_game_field(SavedField::sound);
  EXPECT_EQ(a.stored("sound"), 1);
  game_state.level_count = 13;
  save_game_field(SavedField::level_count);
  EXPECT_EQ(a.stored("count"), 13);
  EXPECT_EQ(a.stored("music"), 1);
  save_tutorial_complete();
  EXPECT_EQ(a.stored("tut"), 1);
  EXPECT_EQ(a.stored("tut_start"), 1);
  EXPECT_EQ(a.stored("main_tut"), 4);
  game_state = GameState{};
  game_state_startup();
  EXPECT_EQ(game_state.main_tut, 4);
  EXPECT_EQ(game_state.level_count, 13);
  EXPECT_EQ(game_state.tut_start, 1);
}

namespace {
// Runs `fn` in a child process; false when it has not finished within `ms` milliseconds (the
// child is then killed), so a start-up that hangs fails the test instead of hanging it.
bool finishes_within(int ms, const std::function<void()>& fn) {
  // The child works on a copy of the process: what fn does to game_state stays there, while its
  // effects on files are visible to the parent.
  const pid_t pid = ::fork();
  if (pid == 0) {
    fn();
    ::_exit(0);
  }
  for (int waited = 0; waited < ms; waited += 10) {
    int status = 0;
    // With WNOHANG the call returns 0 while the child is still running. A child that crashes or
    // exits with another status gives false at once, without waiting for the limit.
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return false;
}
}  // namespace

// A valid save followed by a comment line of several megabytes: the save is read and kept, not
// replaced by the defaults.
TEST(StateSave, AnOversizedSaveKeepsTheProgressItHolds) {
  SaveArea a;
  // The filler line holds 5 << 20 = 5242880 characters. The stored values differ from the
  // defaults, music=0 against 1 for example, so a fall back to the defaults would show.
  a.write("[count]\ncount=23\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n[music]\nmusic=0\n;" +
          std::string(5u << 20, 'x') + "\n[rating]\nrating=1\n");
  game_state_startup();
  EXPECT_EQ(game_state.level_count, 23);
  EXPECT_EQ(game_state.tut, 1);
  EXPECT_EQ(game_state.main_tut, 4);
  EXPECT_EQ(game_state.music, 0);
  EXPECT_EQ(a.stored("count"), 23) << "the progress is still in the file";
  EXPECT_EQ(a.stored("music"), 0);
  game_state.level_count = 24;
  save_game_field(SavedField::level_count);
  game_state = GameState{};
  game_state_startup();
  EXPECT_EQ(game_state.level_count, 24) << "and later progress is saved";
  EXPECT_EQ(game_state.music, 0);
}

// A save whose sections stand behind a byte-order mark or megabytes of comment lines keeps the
// player's progress: nothing is written over it.
TEST(StateSave, ASaveBehindAPrefixKeepsItsProgress) {
  const std::string sections = "[count]\ncount=40\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n"
                               "[sound]\nsound=1\n[music]\nmusic=0\n[rating]\nrating=1\n";
  std::string comments;
  while (comments.size() < (5u << 20)) comments += "; about this save\n";
  for (const std::string& prefix : {std::string("\xEF\xBB\xBF"), comments}) {
    SCOPED_TRACE(prefix.size());
    SaveArea a;
    a.write(prefix + sections);
    game_state_startup();
    EXPECT_EQ(game_state.level_count, 40);
    EXPECT_EQ(game_state.make_count, 40);
    EXPECT_EQ(game_state.music, 0);
    EXPECT_EQ(game_state.rating, 1);
    EXPECT_EQ(a.stored("count"), 40);
    EXPECT_EQ(std::filesystem::file_size(a.path()), prefix.size() + sections.size()) << "the file is left as it is";
  }
}

// A save the start cannot read in full is kept beside the new one before the start writes the
// sections it misses, and the debug log says so; the same for the move record.
TEST(StateSave, ASaveReadOnlyInPartIsKeptAsideBeforeItIsReplaced) {
  SaveArea a;
  const std::string old = "[count\ncount=40\n[tut]\ntut=1\n";
  a.write(old);
  std::ofstream(a.h.save_dir() + "/inst.ini") << "[inst]\n0=3\n1=?\nnot a key\n";
  rt::debug_log_clear();
  game_state_startup();
  EXPECT_EQ(game_state.level_count, 1) << "the damaged section is not read";
  EXPECT_EQ(game_state.tut, 1);
  std::ifstream kept(a.path() + ".unreadable-1", std::ios::binary);
  std::stringstream ss;
  ss << kept.rdbuf();
  EXPECT_EQ(ss.str(), old);
  EXPECT_EQ(a.stored("count"), 1);
  bool said = false;
  for (const std::string& l : rt::debug_log_lines())
    said = said || l.find("\"game.ini\" could be read only in part; the old file is kept as \"game.ini.unreadable-1\"") !=
                       std::string::npos;
  EXPECT_TRUE(said);

  move_record_open();
  EXPECT_FALSE(std::filesystem::exists(a.h.save_dir() + "/inst.ini.unreadable-1")) << "reading alone keeps nothing";
  move_record_write(1, 2);
  EXPECT_TRUE(std::filesystem::exists(a.h.save_dir() + "/inst.ini.unreadable-1"));
  EXPECT_EQ(rt::KeyValueFile::open(a.h.save_dir() + "/inst.ini").read_real("inst", "0", -1), 3);
  EXPECT_EQ(rt::KeyValueFile::open(a.h.save_dir() + "/inst.ini").read_real("inst", "1", -1), 2);
  move_record_write(2, 3);
  EXPECT_FALSE(std::filesystem::exists(a.h.save_dir() + "/inst.ini.unreadable-2")) << "kept once";
}

// A FIFO under the save file's or the move record's name never holds up the start.
TEST(StateSave, AFifoInTheSaveAreaNeitherHangsTheStartNorIsReplaced) {
  for (const char* name : {"game.ini", "inst.ini", "analytics.jsonl"}) {
    SaveArea a;
    const std::string fifo = a.h.save_dir() + "/" + name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO with nobody at the other end can block for good, so the calls that might open
    // it run in the child, where a time limit applies.
    EXPECT_TRUE(finishes_within(3000, [] {
      game_state_startup();
      move_record_open();
      move_record_write(1, 2);
      rt::analytics().start("id", "app", "1.0", "pkg");
      rt::analytics().event("Level - 1", "Retry - 0");
    })) << name;
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name << " is left as it is";
  }
}

// Interrupted writes leave the game's own temporary files beside the save; the next start
// removes those whose writer is gone, and only those.
TEST(StateSave, TheStartRemovesStaleTemporaryFiles) {
  SaveArea a;
  // Supplies a process number that no longer belongs to anyone. The waitpid is part of that: until
  // it is reaped, an ended child still occupies its number.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
  // The last name carries this process's own number: numbers get reused, so a leftover can bear
  // that of the process now starting.
  const std::string stale[] = {".game.ini.tmp" + dead + "-1", ".inst.ini.tmp" + dead + "-17",
                               ".main.ini.tmp" + dead + "-3", ".analytics.jsonl.tmp" + dead + "-2",
                               ".game.ini.tmp" + std::to_string(::getpid()) + "-9"};
  // Apart from the live writer's file, these are near misses of the name pattern: no leading dot,
  // no number, a letter in its place, or no counter after the dash.
  const std::string kept[] = {".game.ini.tmp" + alive + "-1",  // its writer may still be at work
                              "notes.tmp" + dead + "-1",       ".game.ini.tmp",
                              ".game.ini.tmpx-1",              ".game.ini.tmp" + dead + "-",
                              "game.ini.bak"};
  for (const auto& n : stale) std::ofstream(a.h.save_dir() + "/" + n) << "[count]\ncount=5\n";
  for (const auto& n : kept) std::ofstream(a.h.save_dir() + "/" + n) << "x";
  std::filesystem::create_directory(a.h.save_dir() + "/.dir.tmp" + dead + "-1");
  game_state_startup();
  for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(a.h.save_dir() + "/" + n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(a.h.save_dir() + "/" + n)) << n;
  EXPECT_TRUE(std::filesystem::is_directory(a.h.save_dir() + "/.dir.tmp" + dead + "-1"));
  EXPECT_EQ(game_state.level_count, 1) << "a temporary file is never read as the save";
}
