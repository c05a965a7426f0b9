// The save area: where it lies when the environment names no home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "runtime/log.h"
#include "runtime/paths.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class Environment {
 public:
  void set(const char* name, const char* value) {
    if (!kept_.count(name)) {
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

std::string user_database_home() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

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
  rt::debug_log_clear();
  const std::string here = (fs::current_path() / ".vumbly").string();
  EXPECT_EQ(rt::save_dir_for(nullptr, nullptr, nullptr), here);
  ASSERT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_NE(rt::debug_log_lines()[0].find(here), std::string::npos) << rt::debug_log_lines()[0];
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
