#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/harness.h"
#include "runtime/input.h"

TEST(InputScript, ParsesEventsAndNamesTheBadLine) {
  std::string err;
  auto ok = rt::parse_input_script("# a swipe\n\n1 press 100 200\n2 move 150 200\n3 release 150 200\n4 key up\n5 keyup up\n6 wheel down\n", err);
  ASSERT_TRUE(ok) << err;
  ASSERT_EQ(ok->size(), 6u);
  EXPECT_EQ((*ok)[0].type, rt::ScriptEvent::press);
  EXPECT_EQ((*ok)[3].code, rt::key::up);
  EXPECT_EQ((*ok)[5].code, -1);

  struct Bad { const char* text; const char* needle; };
  const Bad bad[] = {
      {"1 press 100\n", "line 1"},
      {"\n0 press 1 2\n", "line 2"},
      {"1 jump 1 2\n", "unknown event"},
      {"1 key nosuchkey\n", "unknown key"},
      {"1 wheel sideways\n", "up or down"},
      {"1 press 1 2 3\n", "unexpected"},
      {"x press 1 2\n", "frame number"},
  };
  for (const Bad& b : bad) {
    std::string e;
    EXPECT_FALSE(rt::parse_input_script(b.text, e)) << b.text;
    EXPECT_NE(e.find(b.needle), std::string::npos) << e;
  }
}

TEST(Input, PressAndReleaseInOneFrameStillCountAsHeld) {
  rt::InputCollector c;
  c.pointer_down(0.5, 0.5);
  c.pointer_up(0.5, 0.5);
  rt::InputFrame f = c.take();
  EXPECT_TRUE(f.pressed);
  EXPECT_TRUE(f.released);
  EXPECT_TRUE(f.held);
  rt::InputFrame g = c.take();
  EXPECT_FALSE(g.pressed || g.released || g.held);
}

TEST(Input, KeyNamesRoundTrip) {
  for (const char* n : {"up", "down", "left", "right", "space", "enter", "escape", "a", "z", "7", "f3", "delete"}) {
    auto code = rt::key_from_name(n);
    ASSERT_TRUE(code) << n;
    EXPECT_EQ(rt::key_from_name(rt::key_name(*code)), code) << n;
  }
  EXPECT_FALSE(rt::key_from_name("f13"));
}

namespace {
int run_cli(const std::string& args, std::string* out = nullptr) {
  std::string cmd = std::string(VUMBLY_RUN_EXE) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::string text;
  while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Runner, ExitCodesAndTraceShape) {
  std::string out;
  ASSERT_EQ(run_cli("--frames 3 --every 1", &out), 0);
  int lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, 3);
  auto first = nlohmann::json::parse(out.substr(0, out.find('\n')));
  EXPECT_EQ(first["frame"], 1);
  EXPECT_TRUE(first.contains("view") && first.contains("game_state") && first.contains("instances"));

  const char* bad[] = {"--room no_such_room", "--trace no_such_kind", "--input /no/such/file", "--frames 0",
                       "--window 576by1024", "--bogus", "--seed"};
  for (const char* a : bad) EXPECT_EQ(run_cli(a), 2) << a;

  std::string script = std::string(::testing::TempDir()) + "/bad_script.txt";
  std::ofstream(script) << "1 press 10 10\n2 release\n";
  EXPECT_EQ(run_cli("--input " + script), 2);
}
