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
  std::string err;
  return rt::sdl::read_png(path, w, h, rgba, err);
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

TEST(RunnerScreenshot, ALevelRoomStartedWithASaveShowsItsBoardOnceTheVeilClears) {
  if (!std::filesystem::exists(runner())) GTEST_SKIP() << "vumbly-run not built";
  auto dir = std::filesystem::temp_directory_path() / ("vumbly-veil-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "game.ini") << "[count]\ncount=5\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  // The square of level 1 stands with its centre at (243, 621); this point lies on its face.
  auto square_at = [&](int frames) {
    std::string name = "f";
    name += std::to_string(frames);
    name += ".png";
    const std::string shot = (dir / name).string();
    EXPECT_EQ(run("--room room45 --save '" + dir.string() + "' --frames " + std::to_string(frames) + " --screenshot '" + shot + "'"), 0);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!read_png(shot, w, h, rgba) || w != 576 || h != 1024) return -1;
    return int(rgba[(static_cast<size_t>(610) * w + 230) * 4]);
  };
  EXPECT_LT(square_at(1), 20);     // behind the veil
  EXPECT_GT(square_at(200), 200);  // the white square, the veil gone
  std::filesystem::remove_all(dir);
}

}  // namespace
