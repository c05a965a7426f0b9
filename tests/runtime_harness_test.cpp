/*
 * Checks the text formats and input state around the harness: parsing an input script, folding
 * pointer events into a frame, translating key names, reporting sound and web requests, and
 * running the command-line program. The harness test depends on call order, because a line takes
 * the requests gathered since the line before it, while a trace leaves them waiting. The runner is
 * started as a separate process, so only its exit code and standard output are judged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/harness.h"
#include "runtime/input.h"
#include "runtime/log.h"
#include "runtime/web.h"

TEST(InputScript, ParsesEventsAndNamesTheBadLine) {
  std::string err;
  auto ok = rt::parse_input_script(
      "# a swipe\n\n1 press 100 200\n2 move 150 200\n3 release 150 200\n4 key up\n5 keyup up\n6 wheel down\n"
      "7 rpress 40 60\n",
      err);
  // Stops here on failure, since the checks below dereference the result. Seven events come from
  // nine lines, as the comment and the blank line yield none.
  ASSERT_TRUE(ok) << err;
  ASSERT_EQ(ok->size(), 7u);
  EXPECT_EQ((*ok)[0].type, rt::ScriptEvent::press);
  EXPECT_EQ((*ok)[3].code, rt::key::up);
  // The wheel's direction travels in the code field, with down as -1.
  EXPECT_EQ((*ok)[5].code, -1);
  EXPECT_EQ((*ok)[6].type, rt::ScriptEvent::rpress);
  EXPECT_EQ((*ok)[6].x, 40);
  EXPECT_EQ((*ok)[6].y, 60);

  struct Bad { const char* text; const char* needle; };
  const Bad bad[] = {
      {"1 press 100\n", "line 1"},
      {"\n0 press 1 2\n", "line 2"},
      {"1 jump 1 2\n", "unknown event"},
      {"1 key nosuchkey\n", "unknown key"},
      {"1 wheel sideways\n", "up or down"},
      {"1 press 1 2 3\n", "unexpected"},
      {"1 rpress 5\n", "expected X Y"},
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
  // held is true although the pointer is already up, so code that looks only at held does not miss
  // a tap shorter than a frame. The first take() uses the events up, and the second finds nothing.
  EXPECT_TRUE(f.held);
  rt::InputFrame g = c.take();
  EXPECT_FALSE(g.pressed || g.released || g.held);
}

TEST(Input, KeyNamesRoundTrip) {
  for (const char* n : {"up", "down", "left", "right", "space", "enter", "escape", "a", "z", "7", "f3", "delete"}) {
    auto code = rt::key_from_name(n);
    ASSERT_TRUE(code) << n;
    // Codes are compared, not spellings, so a key known by two names may print either one and
    // still pass.
    EXPECT_EQ(rt::key_from_name(rt::key_name(*code)), code) << n;
  }
  EXPECT_FALSE(rt::key_from_name("f13"));
}

namespace {

// Starts its music with the room, asks for every kind of sound request on its first step and for
// a web page on its second.
class noisy : public rt::Kind<noisy> {
 public:
  static constexpr const char* NAME = "noisy";
  int steps = 0;
  void on_room_start() override { rt::audio().play(rt::snd("test_hum"), 1, true); }
  void on_step() override {
    ++steps;
    rt::Audio& a = rt::audio();
    const int hum = rt::snd("test_hum");
    if (steps == 1) {
      const int h = a.play(hum, 2, true);
      a.set_gain(h, 0.5);
      a.set_pitch(h, 0.4);
      a.set_position(h, 5);
      a.stop_handle(h);
      a.set_gain(h, 1);  // that copy is gone: the request names no sound
      a.play(hum, 1, false);
      a.stop_sound(hum);
      a.pause_all();
      a.resume_all();
    } else if (steps == 2) {
      rt::open_url("https://example.org/page");
    }
  }
};

}  // namespace

TEST(Harness, ALineCarriesTheSoundRequestsAndPagesSinceThePreviousLine) {
  rt::debug_log_set_quiet(true);
  rt::Harness h([](rt::Game& g) {
    rt::SoundInfo hum;
    hum.name = "test_hum";
    hum.seconds = 2;
    rt::sound_add(hum);
    rt::Room r;
    r.name = "noisy_room";
    r.place = [] { rt::create<noisy>(0, 0); };
    g.rooms().add(r);
  });
  ASSERT_TRUE(h.enter("noisy_room"));
  // What the room's start asked for comes with the first line.
  EXPECT_EQ(h.line({})["audio"], nlohmann::json::parse(R"([{"op": "play", "sound": "test_hum", "priority": 1, "loop": true}])"));
  h.run();
  EXPECT_FALSE(h.trace({}).contains("audio"));  // the state alone
  const auto first = h.line({});
  // The comparison is order-sensitive: requests appear as they were called. Stopping one handle
  // adds "one", stopping the sound by its index does not, and the gain on the stopped handle has
  // no "sound" entry.
  const auto expected = nlohmann::json::parse(R"([
    {"op": "play", "sound": "test_hum", "priority": 2, "loop": true},
    {"op": "gain", "sound": "test_hum", "gain": 0.5},
    {"op": "pitch", "sound": "test_hum", "pitch": 0.4},
    {"op": "position", "sound": "test_hum", "seconds": 5},
    {"op": "stop", "sound": "test_hum", "one": true},
    {"op": "gain", "gain": 1},
    {"op": "play", "sound": "test_hum", "priority": 1, "loop": false},
    {"op": "stop", "sound": "test_hum"},
    {"op": "pause"},
    {"op": "resume"}])");
  EXPECT_EQ(first["audio"], expected);
  EXPECT_FALSE(first.contains("web"));

  // Requests gather from frame to frame until the next line.
  h.run();
  // These two frames are steps 2 and 3. The page is asked for in step 2, so it has to survive step
  // 3 to reach the next line.
  h.run();
  const auto later = h.line({});
  EXPECT_FALSE(later.contains("audio"));
  EXPECT_EQ(later["web"], nlohmann::json::array({"https://example.org/page"}));

  h.run();
  const auto quiet = h.line({});
  EXPECT_FALSE(quiet.contains("audio"));
  EXPECT_FALSE(quiet.contains("web"));
  // The harness never opens a page itself: the address is only recorded.
  EXPECT_EQ(rt::opened_urls(), std::vector<std::string>{"https://example.org/page"});
  // Writing a line does not empty this list, so it is cleared here to keep the address out of
  // later tests in the same process.
  rt::clear_opened_urls();
}

namespace {
// Runs the program through the shell with its error output discarded. The result is the exit code,
// or -1 if the process could not be started or did not exit normally, so a crash cannot pass for
// the exit code 2 expected of bad arguments.
int run_cli(const std::string& args, std::string* out = nullptr) {
  std::string cmd = std::string(VUMBLY_RUN_EXE) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::string text;
  while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  // The output has been read to its end by now; closing the pipe earlier could cut the child off
  // in the middle of a write.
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
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the runner opens it. Its second line is the bad one: a release without coordinates.
  std::ofstream(script) << "1 press 10 10\n2 release\n";
  EXPECT_EQ(run_cli("--input " + script), 2);
}
