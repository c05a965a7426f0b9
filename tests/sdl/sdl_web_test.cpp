// The desktop's web pages: SDL_OpenURL through the system's xdg-open. These tests put a stand-in
// xdg-open (or none) first on PATH, so no browser ever starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/log.h"
#include "runtime/sdl/sdl_web.h"
#include "runtime/web.h"

namespace fs = std::filesystem;

namespace {

class DesktopWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vumbly-web-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const char* old = std::getenv("PATH");
    had_path_ = old != nullptr;
    if (old) path_ = old;
    ::setenv("PATH", dir_.c_str(), 1);
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
    rt::clear_opened_urls();
    rt::set_web_opener(rt::sdl::open_url_in_browser);
  }
  void TearDown() override {
    rt::set_web_opener(nullptr);
    rt::clear_opened_urls();
    if (had_path_) ::setenv("PATH", path_.c_str(), 1);
    else ::unsetenv("PATH");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A stand-in xdg-open that writes its arguments, one a line, to `got` (PATH holds only its
  // folder, so it names mv in full).
  void install_stand_in() {
    const fs::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "got.tmp").string()
                          << "'\n/bin/mv '" << (dir_ / "got.tmp").string() << "' '" << got().string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  fs::path got() const { return dir_ / "got"; }

  fs::path dir_;
  std::string path_;
  bool had_path_ = false;
};

TEST_F(DesktopWeb, AMissingXdgOpenIsSaidInTheDebugLog) {
  EXPECT_FALSE(rt::open_url("https://example.org/store"));
  ASSERT_FALSE(rt::debug_log_lines().empty());
  EXPECT_EQ(rt::debug_log_lines().back(), "could not open the web page https://example.org/store: xdg-open is not installed");
}

TEST_F(DesktopWeb, TheAddressReachesXdgOpenAsOneArgument) {
  install_stand_in();
  const std::string url = "https://example.org/details?id=a.b&x=$(touch_me);y";
  EXPECT_TRUE(rt::open_url(url));
  for (int n = 0; n < 200 && !fs::exists(got()); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(got());
  std::string line, all;
  int lines = 0;
  while (std::getline(in, line)) {
    all = line;
    ++lines;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(all, url);
  EXPECT_FALSE(fs::exists(dir_ / "touch_me"));
  EXPECT_TRUE(rt::debug_log_lines().empty());
}

}  // namespace
