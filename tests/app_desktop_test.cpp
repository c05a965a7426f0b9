// The desktop game as a program: its command line, starting in a room, and one copy per save
// area (the headless runner on a save area of its own respects the same rule). Run with SDL's
// dummy drivers: no window shows, no sound plays, no message box opens.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "tests/temp_files.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using testfiles::read_text;

// A program started with SDL's dummy drivers and its save area in `data_home` (XDG_DATA_HOME),
// its output kept in files beside it.
class Program {
 public:
  Program(const std::string& exe, const std::vector<std::string>& args, const fs::path& data_home, const std::string& tag)
      : out_(data_home / (tag + ".out")), err_(data_home / (tag + ".err")) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string kv = *e;
      const auto eq = kv.find('=');
      if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["XDG_DATA_HOME"] = data_home.string();
    std::vector<std::string> env_text, argv_text{exe};
    for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // Everything the child needs is made before the fork: it only opens, duplicates and execs.
    std::vector<char*> argv, envp;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int o = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int r = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(o, 1);
      ::dup2(r, 2);
      ::execve(exe.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() { kill(); }
  // Ends the program at once, giving it no chance to tidy up.
  void kill() {
    if (running()) ::kill(pid_, SIGKILL);
    wait();
  }
  bool running() {
    if (pid_ <= 0 || done_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      done_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !done_;
  }
  // Waits for the program to end (at most `seconds`, then kills it) and gives its status.
  int wait(double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (running()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      done_ = true;
      status_ = -1;
    }
    return status_;
  }
  // Asks the program to end as closing its window would (SDL turns SIGTERM into a quit).
  int stop() {
    if (running()) ::kill(pid_, SIGTERM);
    return wait();
  }
  std::string out() const { return read_text(out_); }
  std::string err() const { return read_text(err_); }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
};

// Waits up to ten seconds for a file to appear.
bool appears(const fs::path& file) {
  for (int i = 0; i < 1000; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { save = home / "vumbly"; }
  Program game(const std::vector<std::string>& args, const std::string& tag = "game") {
    return Program(VUMBLY_GAME_EXE, args, home, tag);
  }
  Program runner(const std::vector<std::string>& args, const std::string& tag = "runner") {
    return Program(VUMBLY_RUN_EXE, args, home, tag);
  }
  void write_save(const std::string& text) {
    fs::create_directories(save);
    std::ofstream(save / "game.ini") << text;
  }
  testfiles::TempDir tmp{"desktop"};
  fs::path home{tmp.path()}, save;
};

}  // namespace

TEST(DesktopCommandLine, ReadsHelpVersionAndARoomAndRefusesAnythingElse) {
  using A = CommandLine::Action;
  struct Case {
    std::vector<std::string> args;
    A action;
    std::string room, error;
  };
  for (const Case& c : {
           Case{{}, A::play, "", ""},
           Case{{"--room", "room_create"}, A::play, "room_create", ""},
           Case{{"--help"}, A::help, "", ""},
           Case{{"-h"}, A::help, "", ""},
           Case{{"--room", "room45", "--help"}, A::help, "room45", ""},
           Case{{"--version"}, A::version, "", ""},
           Case{{"--no-such-option"}, A::refuse, "", "unknown option '--no-such-option'"},
           Case{{"--room"}, A::refuse, "", "--room needs a room's name"},
           Case{{"--room", ""}, A::refuse, "", "--room needs a room's name"},
           Case{{"room45"}, A::refuse, "", "unexpected argument 'room45'"},
           Case{{"--no-such-option", "--help"}, A::refuse, "", "unknown option '--no-such-option'"},
       }) {
    const CommandLine cl = parse_command_line(c.args);
    std::string args;
    for (const auto& a : c.args) args += "'" + a + "' ";
    EXPECT_EQ(cl.action, c.action) << args;
    EXPECT_EQ(cl.room, c.room) << args;
    EXPECT_EQ(cl.error, c.error) << args;
  }
}

TEST_F(DesktopTest, AnswersHelpAndVersionAndRefusesABadCommandLineWithoutStarting) {
  Program help = game({"--help"}, "help");
  EXPECT_EQ(help.wait(), 0);
  EXPECT_EQ(help.out().rfind("usage: vumbly", 0), 0u) << help.out();
  EXPECT_NE(help.out().find("--room NAME"), std::string::npos);
  EXPECT_EQ(help.err(), "");

  Program version = game({"--version"}, "version");
  EXPECT_EQ(version.wait(), 0);
  EXPECT_EQ(version.out(), "Vumbly 1.0\n");

  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--no-such-option"}, {"--room"}, {"extra"}}) {
    Program p = game(bad, "bad");
    EXPECT_EQ(p.wait(), 2) << bad[0];
    EXPECT_EQ(p.out(), "") << bad[0];
    EXPECT_EQ(p.err().rfind("vumbly: ", 0), 0u) << p.err();
    EXPECT_NE(p.err().find("usage: vumbly"), std::string::npos) << p.err();
  }
  Program unknown = game({"--room", "room_nowhere"}, "unknown");
  EXPECT_EQ(unknown.wait(), 2);
  EXPECT_EQ(unknown.err(), "vumbly: unknown room 'room_nowhere'\n");
  // None of them touched a save.
  EXPECT_FALSE(fs::exists(save / "game.ini"));
}

TEST_F(DesktopTest, StartsInTheRoomItIsGivenAsIfTheGameHadReachedIt) {
  // The move record is made as soon as a square exists: at once in a level room, more than ten
  // seconds into a game that starts with the splash.
  write_save("[count]\ncount=5\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n");
  Program p = game({"--room", "room45"});
  EXPECT_TRUE(appears(save / "inst.ini")) << p.err();
  EXPECT_TRUE(p.running());
  EXPECT_EQ(p.stop(), 0) << p.err();
  // The save was loaded, not replaced by a new player's.
  EXPECT_NE(read_text(save / "game.ini").find("count=5"), std::string::npos);
}

TEST_F(DesktopTest, ASecondCopyOnTheSameSaveAreaSaysSoAndEndsWithoutTouchingTheSave) {
  write_save("[count]\ncount=7\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n");
  Program first = game({"--room", "room45"}, "first");
  ASSERT_TRUE(appears(save / "inst.ini")) << first.err();  // it is playing
  const std::string saved = read_text(save / "game.ini"), record = read_text(save / "inst.ini");

  Program second = game({}, "second");
  EXPECT_EQ(second.wait(), 1);
  EXPECT_NE(second.err().find("already running with the save area " + save.string()), std::string::npos) << second.err();
  // The headless runner on that save area is refused too.
  Program run = runner({"--room", "room45", "--save", save.string(), "--frames", "5"});
  EXPECT_EQ(run.wait(), 2);
  EXPECT_NE(run.err().find("the save area '" + save.string() + "' is in use"), std::string::npos) << run.err();
  EXPECT_EQ(run.out(), "");
  EXPECT_EQ(read_text(save / "game.ini"), saved);
  EXPECT_EQ(read_text(save / "inst.ini"), record);
  EXPECT_TRUE(first.running());

  // Once the first copy has ended, the save area is free again.
  EXPECT_EQ(first.stop(), 0) << first.err();
  Program later = runner({"--room", "room45", "--save", save.string(), "--frames", "5"}, "later");
  EXPECT_EQ(later.wait(), 0) << later.err();
  Program again = game({"--room", "room45"}, "again");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(again.running()) << again.err();
  EXPECT_EQ(again.stop(), 0) << again.err();
}

TEST_F(DesktopTest, AKilledCopyLeavesTheSaveAreaFree) {
  Program first = game({}, "first");
  ASSERT_TRUE(appears(save / "game.ini")) << first.err();
  first.kill();
  Program after = runner({"--save", save.string(), "--frames", "1"});
  EXPECT_EQ(after.wait(), 0) << after.err();
}

TEST_F(DesktopTest, TheRunnersInputIsARegularFileOfAtMost16MB) {
  const fs::path folder = home / "a_folder", fifo = home / "a_fifo", big = home / "big.txt", fine = home / "fine.txt";
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  {
    std::ofstream out(big, std::ios::binary);
    out << "# a comment line\n";
  }
  fs::resize_file(big, (16u << 20) + 1);  // one byte past the limit
  std::ofstream(fine) << "# a comment\n1 key space\n";
  struct Case {
    std::string file, said;
  };
  for (const Case& c : {Case{folder.string(), "is not a regular file"}, Case{fifo.string(), "is not a regular file"},
                        Case{"/dev/zero", "is not a regular file"}, Case{big.string(), "is larger than 16 MB"},
                        Case{(home / "missing.txt").string(), "cannot read input file"}}) {
    Program p = runner({"--input", c.file, "--frames", "2"});
    EXPECT_EQ(p.wait(), 2) << c.file;
    EXPECT_EQ(p.out(), "") << c.file;
    EXPECT_NE(p.err().find("'" + c.file + "'"), std::string::npos) << p.err();
    EXPECT_NE(p.err().find(c.said), std::string::npos) << p.err();
  }
  Program ok = runner({"--input", fine.string(), "--frames", "2"});
  EXPECT_EQ(ok.wait(), 0) << ok.err();
}
