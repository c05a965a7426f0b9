// The runner's screenshots: `vumbly-run --screenshot` writes the last frame as PNG through the
// software renderer, with no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/sdl/png.h"

namespace {

std::string runner() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "vumbly-run").string();
}

int run(const std::string& args) {
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner() + "' " + args + " > /dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool read_png(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return rt::sdl::decode_stored_png(bytes, w, h, rgba);
}

TEST(RunnerScreenshot, WritesTheLastFrameAtTheWindowSize) {
  if (!std::filesystem::exists(runner())) GTEST_SKIP() << "vumbly-run not built";
  auto dir = std::filesystem::temp_directory_path() / ("vumbly-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  ASSERT_EQ(run("--frames 3 --screenshot '" + a + "'"), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(read_png(a, w, h, rgba));
  EXPECT_EQ(w, 576);
  EXPECT_EQ(h, 1024);
  ASSERT_EQ(run("--frames 1 --window 300x600 --screenshot '" + b + "'"), 0);
  ASSERT_TRUE(read_png(b, w, h, rgba));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 600);
  // A place that cannot be written is a clear error, not a crash.
  EXPECT_EQ(run("--frames 1 --screenshot '" + (dir / "missing" / "c.png").string() + "'"), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
