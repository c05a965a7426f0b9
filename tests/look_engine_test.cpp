// The two engine additions the look relies on: a pointer-held handler that runs before the step
// handlers, and a fresh reseed that stays repeatable in headless runs.
#include <gtest/gtest.h>

#include "tests/look_fixture.h"

namespace {

// Shared by the probes of several tests, so each test clears it after entering its room and before
// the frames it measures.
std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}

class held_probe : public rt::Kind<held_probe> {
 public:
  static constexpr const char* NAME = "held_probe";
  void on_global_held() override { log().push_back("held"); }
  void on_step() override { log().push_back("step"); }
};

TEST(EngineHeld, RunsEveryHeldFrameBeforeTheStepsThePressFrameIncluded) {
  looktest::World w({"r"});
  w.place["r"] = [] { rt::create<held_probe>(0, 0); };
  w.enter("r");
  log().clear();
  w.run();
  EXPECT_EQ(log(), (std::vector<std::string>{"step"}));
  log().clear();
  w.h->press(10, 10);
  w.run();
  w.run();
  w.h->release(10, 10);
  w.run();
  // Two held frames, the press frame being the first, then the release frame, which logs a step
  // alone.
  EXPECT_EQ(log(), (std::vector<std::string>{"held", "step", "held", "step", "step"}));
}

class alarm_chain : public rt::Kind<alarm_chain> {
 public:
  static constexpr const char* NAME = "alarm_chain";
  void on_create() override { alarm[0] = 10; }
  void on_alarm(int a) override {
    log().push_back("alarm" + std::to_string(a) + "@" + std::to_string(rt::game().frame_count()));
    if (a == 0) alarm[1] = 20;
  }
};

// Alarm 0 fires on frame 10 and sets alarm 1 to 20 before the engine gets to that alarm. Firing on
// frame 30 shows it was not counted down on frame 10 as well, which would have made it 29. The
// extra frames up to 40 show that neither repeats.
TEST(EngineAlarms, AnAlarmSetByALowerOneCountsFromTheNextFrame) {
  looktest::World w({"r"});
  w.place["r"] = [] { rt::create<alarm_chain>(0, 0); };
  w.enter("r");
  log().clear();
  w.run(40);
  EXPECT_EQ(log(), (std::vector<std::string>{"alarm0@10", "alarm1@30"}));
}

TEST(EngineInput, ReleaseFrameIsNotHeld) {
  rt::InputCollector c;
  c.pointer_down(0.5, 0.5);
  EXPECT_TRUE(c.take().held);
  EXPECT_TRUE(c.take().held);
  c.pointer_up(0.5, 0.5);
  rt::InputFrame f = c.take();
  EXPECT_TRUE(f.released);
  EXPECT_FALSE(f.held);
}

// Equal seeds in repeatable mode must still agree after randomize, while a generator seeded from
// the clock must part from them.
TEST(EngineRandomize, RepeatableUnderTheHarnessFreshOtherwise) {
  rt::Random a(7), b(7);
  a.set_repeatable(true);
  b.set_repeatable(true);
  a.randomize();
  b.randomize();
  EXPECT_EQ(a.real(0, 1), b.real(0, 1));
  rt::Random c(7);
  c.set_repeatable(true);
  c.randomize();
  rt::Random d(7);  // not repeatable: seeded from the clock
  d.randomize();
  EXPECT_NE(c.real(0, 1), d.real(0, 1));
}

}  // namespace
