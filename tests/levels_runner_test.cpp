// The headless runner plays a fixture level to its end from an input script.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_settings.h"

namespace {
std::vector<nlohmann::json> run(const std::string& args) {
  const std::string cmd = std::string(VUMBLY_RUN_EXE) + " " + args + " 2>/dev/null";
  std::vector<nlohmann::json> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      out.push_back(nlohmann::json::parse(line, nullptr, false));
      line.clear();
    }
  }
  pclose(p);
  return out;
}

// A save area of its own, holding a save with level 5 reached and the tutorial done.
struct SavedGame {
  std::filesystem::path dir;
  explicit SavedGame(const std::string& name) {
    dir = std::filesystem::temp_directory_path() / ("vumbly-runner-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "game.ini") << "[count]\ncount=5\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  }
  ~SavedGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string script(const std::string& text) const {
    const auto path = dir / "input.txt";
    std::ofstream(path) << text;
    return path.string();
  }
};

bool has_kind(const nlohmann::json& t, const char* kind) {
  for (const auto& i : t["instances"])
    if (i["kind"] == kind) return true;
  return false;
}

// Each line's entries under `key`, by frame.
std::map<long, nlohmann::json> entries(const std::vector<nlohmann::json>& lines, const char* key) {
  std::map<long, nlohmann::json> out;
  for (const auto& t : lines)
    if (t.contains(key)) out[t["frame"].get<long>()] = t[key];
  return out;
}
}  // namespace

TEST(LevelsRunner, FixtureLevelIsPlayedToItsEnd) {
  const std::string fx = std::string(VUMBLY_FIXTURES_DIR) + "/levels";
  auto frames = run("--room room45 --data " + fx + " --input " + fx +
                    "/room45_win.txt --frames 300 --every 5 --trace vumble,reach");
  ASSERT_FALSE(frames.empty());
  bool entered = false, ended = false;  // ended: flying off
  for (const auto& t : frames) {
    if (t["room"] != "room45") break;
    for (const auto& i : t["instances"]) {
      if (i["kind"] == "reach" && i["fields"]["can"] == 1) entered = true;
      // Flying off the top after the goal (the level end itself comes with the room change).
      if (i["kind"] == "vumble" && i["fields"]["can"] == 1 && i["builtin"]["vspeed"] == -30) ended = true;
    }
  }
  EXPECT_TRUE(entered);
  EXPECT_TRUE(ended);
  // Run this way the tutorial counts as not done, so the goal's ring leads on to the next room.
  EXPECT_EQ(frames.back()["room"], "room22");
}

TEST(LevelsRunner, ARoomIsReachedAsTheGameReachesIt) {
  SavedGame save("start");
  // A swipe down into the board's wall once the veil has cleared, then a tap on the store button.
  const std::string input = save.script("130 press 300 500\n131 move 300 600\n132 release 300 600\n"
                                        "160 press 530 40\n161 release 530 40\n");
  auto lines = run("--room room45 --save " + save.dir.string() + " --input " + input +
                   " --frames 170 --every 1 --trace active,start");
  ASSERT_EQ(lines.size(), 170u);
  const auto& first = lines.front();
  EXPECT_EQ(first["game_state"]["level_count"], 5);
  EXPECT_EQ(first["game_state"]["main_tut"], 4);
  EXPECT_TRUE(has_kind(first, "active"));
  EXPECT_TRUE(has_kind(first, "start"));
  EXPECT_FALSE(has_kind(lines.back(), "start"));  // the fade-in veil has cleared

  const nlohmann::json knock = {{"op", "play"}, {"sound", "wall_collision_sound"}, {"priority", 1}, {"loop", false}};
  const auto audio = entries(lines, "audio");
  bool knocked = false;
  for (const auto& [frame, list] : audio)
    for (const auto& r : list)
      if (r == knock && frame > 132) knocked = true;
  EXPECT_TRUE(knocked);
  const auto web = entries(lines, "web");
  ASSERT_EQ(web.size(), 1u);
  EXPECT_EQ(web.begin()->first, 161);
  EXPECT_EQ(web.begin()->second, nlohmann::json::array({build_settings::store_url}));

  // Traced less often, a line holds what was asked for since the line before it.
  lines = run("--room room45 --save " + save.dir.string() + " --input " + input + " --frames 170 --every 85");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].contains("audio"));
  bool later = false;
  for (const auto& r : lines[1]["audio"]) later = later || r == knock;
  EXPECT_TRUE(later);
  EXPECT_EQ(lines[1]["web"], nlohmann::json::array({build_settings::store_url}));
}

TEST(LevelsRunner, TheRightButtonDeletesAnEditorPiece) {
  SavedGame save("editor");
  const std::string input = save.script("5 press 288 300\n6 release 288 300\n10 rpress 288 300\n");
  const auto lines = run("--room room_create --save " + save.dir.string() + " --input " + input +
                         " --frames 12 --every 1 --trace drag");
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[8]["instances"].size(), 1u);  // frame 9: the piece made and dropped
  EXPECT_EQ(lines[9]["instances"].size(), 0u);  // frame 10: gone
}
