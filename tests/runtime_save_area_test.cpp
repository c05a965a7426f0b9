// The save area: where it lies when the environment names no home folder, and the lock that
// keeps it to one copy of the game at a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/save_lock.h"
#include "tests/temp_files.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class Environment {
 public:
  // Only the first call for a name records the old value, so a test can change the same variable
  // several times and the destructor still restores what was there before the first change. A null
  // value removes the variable.
  void set(const char* name, const char* value) {
    if (!kept_.count(name)) {
      // The old value is copied into a string before the change, because a pointer from getenv may
      // not survive a later setenv. An empty optional means the variable was not set, which is
      // kept apart from set but empty.
      const char* v = std::getenv(name);
      kept_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, v] : kept_) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> kept_;
};

// A user without an entry and an entry without a folder both give an empty string, which the
// caller takes as its cue to skip.
std::string user_database_home() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

class SaveAreaLockTest : public ::testing::Test {
 protected:
  // tmp has to stay above dir: members are initialised in the order of declaration, and dir reads
  // tmp.path().
  testfiles::TempDir tmp{"lock"};
  std::string dir = tmp.path();
};

}  // namespace

TEST(SaveArea, TheHomeFolderComesFromHomeThenFromTheUserDatabase) {
  struct Case {
    const char *xdg, *home, *user;
    const char* want;
  };
  for (const Case& c : {
           Case{"/data", "/home/a", "/home/b", "/data/vumbly"},
           Case{"data", "/home/a", "/home/b", "/home/a/.local/share/vumbly"},  // a relative XDG_DATA_HOME does not count
           Case{nullptr, nullptr, "/home/b", "/home/b/.local/share/vumbly"},
           Case{"", "", "/home/b", "/home/b/.local/share/vumbly"},             // empty is unset
           Case{"rel", nullptr, "/home/b", "/home/b/.local/share/vumbly"},
       })
    EXPECT_EQ(rt::save_dir_for(c.xdg, c.home, c.user), c.want)
        << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-") << " " << (c.user ? c.user : "-");
}

TEST(SaveArea, WithNoHomeFolderAtAllTheLogSaysWhereTheSaveLives) {
  rt::debug_log_set_quiet(true);
  // Emptied first, so that the one line counted below comes from this call alone.
  rt::debug_log_clear();
  const std::string here = (fs::current_path() / ".vumbly").string();
  EXPECT_EQ(rt::save_dir_for(nullptr, nullptr, nullptr), here);
  ASSERT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_NE(rt::debug_log_lines()[0].find(here), std::string::npos) << rt::debug_log_lines()[0];
  // Cleared again to show that the second call logs its own line, and that empty strings lead to
  // the same folder as null pointers.
  rt::debug_log_clear();
  EXPECT_EQ(rt::save_dir_for(nullptr, "", ""), here);
  EXPECT_EQ(rt::debug_log_lines().size(), 1u);
  rt::debug_log_clear();
}

TEST(SaveArea, WithoutHomeTheDefaultIsInTheUsersHomeFolder) {
  const std::string user = user_database_home();
  if (user.empty()) GTEST_SKIP() << "this user has no home folder in the user database";
  Environment env;
  env.set("XDG_DATA_HOME", nullptr);
  env.set("HOME", nullptr);
  EXPECT_EQ(rt::default_save_dir(), user + "/.local/share/vumbly");
  env.set("HOME", "/home/player");  // HOME, where set, still comes first
  EXPECT_EQ(rt::default_save_dir(), "/home/player/.local/share/vumbly");
}

TEST_F(SaveAreaLockTest, OneHolderAtATimeUntilItLetsGo) {
  const std::string path = dir + "/vumbly.lock";
  std::string error;
  // Kept by pointer so that reset() can destroy it in mid-test, as its destruction is what frees
  // the lock for second.
  auto first = std::make_unique<rt::SaveAreaLock>();
  ASSERT_EQ(first->take(path, error), rt::SaveAreaLock::Status::held) << error;
  EXPECT_TRUE(fs::is_regular_file(path));
  rt::SaveAreaLock second;
  // The refusal must work between two objects of one process as well. A lock that belongs to the
  // process as a whole, such as an fcntl record lock, would be granted here.
  EXPECT_EQ(second.take(path, error), rt::SaveAreaLock::Status::in_use);
  EXPECT_FALSE(second.held());
  first.reset();
  EXPECT_EQ(second.take(path, error), rt::SaveAreaLock::Status::held);
  // Taken again by its own holder: still held.
  EXPECT_EQ(second.take(path, error), rt::SaveAreaLock::Status::held);
}

TEST_F(SaveAreaLockTest, AnotherProcessIsRefusedWhileTheLockIsHeldAndTakesItOnceItEnds) {
  const std::string path = dir + "/vumbly.lock";
  std::string error;
  // A child takes the lock first and holds it until told to end.
  int to_child[2], from_child[2];
  // One pipe tells the child when to end, the other reports its result. Each side closes the ends
  // it does not use, since a read sees end of file only when no process still has the write end
  // open.
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  // The fork comes before the parent creates its own lock object, so the two processes share no
  // lock state.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    rt::SaveAreaLock lock;
    std::string e;
    const char got = lock.take(path, e) == rt::SaveAreaLock::Status::held ? 'y' : 'n';
    (void)!::write(from_child[1], &got, 1);
    // Waits here until the parent closes its write end, when read returns 0. The _exit after it
    // runs no destructors, so the lock is not released by its own code, and the child does not go
    // on into the other tests.
    char c;
    (void)!::read(to_child[0], &c, 1);
    ::_exit(0);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  char got = 0;
  // Waits until the child has tried the lock. Should the child die before writing, read returns 0
  // and the test fails instead of hanging.
  ASSERT_EQ(::read(from_child[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  rt::SaveAreaLock lock;
  EXPECT_EQ(lock.take(path, error), rt::SaveAreaLock::Status::in_use);
  // The child ends without letting go itself: the system drops its lock.
  ::close(to_child[1]);
  // The child must be waited for before the next take, or it might still be holding the lock.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(lock.take(path, error), rt::SaveAreaLock::Status::held) << error;
  ::close(from_child[0]);
}

TEST_F(SaveAreaLockTest, ALockFileThatCannotBeMadeIsUnavailable) {
  std::string error;
  rt::SaveAreaLock lock;
  EXPECT_EQ(lock.take(dir + "/missing/vumbly.lock", error), rt::SaveAreaLock::Status::unavailable);
  EXPECT_FALSE(error.empty());
  // The second failure is a path that exists but names a folder. It too counts as unavailable, not
  // as in use.
  fs::create_directory(dir + "/a_folder");
  EXPECT_EQ(lock.take(dir + "/a_folder", error), rt::SaveAreaLock::Status::unavailable);
  EXPECT_FALSE(lock.held());
}
