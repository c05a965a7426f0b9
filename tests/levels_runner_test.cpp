// The headless runner plays a fixture level to its end from an input script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
