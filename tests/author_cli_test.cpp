// The authoring tool's command line: the table of the shipped levels, and a broken level file
// refused with a message that names the file, the record and the rule.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/author/levelfile.h"

namespace {

// Runs the tool with fixed arguments (no user text reaches the shell); its output and status.
int run(const std::string& args, std::string& out) {
  const std::string cmd = std::string("'") + VUMBLY_AUTHOR_EXE + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  out.clear();
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

TEST(AuthorCli, TablePrintsEveryRoom) {
  std::string out;
  ASSERT_EQ(run(std::string("table '") + VUMBLY_SOURCE_DATA_DIR + "'", out), 0) << out;
  int lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, 79);  // header and 78 rooms
  EXPECT_NE(out.find("room45"), std::string::npos);
  EXPECT_NE(out.find("dead ends"), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
}

TEST(AuthorCli, CheckRefusesABrokenFileNamingFileRecordAndRule) {
  const auto dir = std::filesystem::temp_directory_path() / "author_cli_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "broken.ini").string();
  std::string text;
  ASSERT_TRUE(author::read_text_file(std::string(VUMBLY_SOURCE_DATA_DIR) + "/game_world42.ini", text));
  // Drop the last record's "|".
  ASSERT_TRUE(author::write_text_file(path, text.substr(0, text.size() - 1)));
  std::string out;
  EXPECT_EQ(run("check '" + path + "' room45", out), 1);
  EXPECT_NE(out.find(path), std::string::npos) << out;
  EXPECT_NE(out.find("record "), std::string::npos) << out;
  EXPECT_NE(out.find("no \"|\" after it"), std::string::npos) << out;
  // The shipped file itself passes, with its solution.
  EXPECT_EQ(run(std::string("check '") + VUMBLY_SOURCE_DATA_DIR + "/game_world42.ini' room45", out), 0) << out;
  EXPECT_NE(out.find("2 moves"), std::string::npos) << out;
  EXPECT_EQ(run("check '" + path + "' room999", out), 1);
  EXPECT_NE(out.find("no room room999"), std::string::npos);
  std::filesystem::remove_all(dir);
}
