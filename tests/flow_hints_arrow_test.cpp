// The hint arrow: loading the hint file, walking the solution swipe by swipe, the first wrong
// swipe, the end of a solution, the fade-out, and the shipped hint files against the room table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

#include "flow/hints.h"
#include "runtime/kvfile.h"
#include "runtime/paths.h"
#include "state/room_table.h"
#include "tests/flow_ingame_world.h"
#include "tests/tween_samples.h"

using namespace ingame;

namespace {

// Arrow tests read their hint files from this fixture directory, so the solutions they walk stay
// independent of the shipped data.
const std::string kFixtures = std::string(VUMBLY_FIXTURES_DIR) + "/hints";

// Returns a World that has not been started, so a caller can still change `data_dir` before
// `start()`, as the damaged-entry test does. Setting `help` to 1 puts the level in hint mode.
World hint_world(const char* room = "room8") {
  World w({RoomPlan(room)});
  w.data_dir = kFixtures;
  w.state.help = 1;
  return w;
}

// As the persistent controller does in the room's first frame.
help_arrow& make_arrow(World& w) {
  // The arrow reads its hint file in its first step, so one frame must pass before `path()` holds
  // the solution and the arrow is aimed. The reference is good only while the arrow exists; the
  // fade tests ask `rt::exists` instead.
  auto* a = rt::create<help_arrow>(0, 0);
  w.h->run();
  return *a;
}

// A real swipe of 60 px, then frames until the square rests.
void swipe(World& w, double dx, double dy) {
  w.h->swipe(300, 800, 300 + dx, 800 + dy);
  // The cap of 40 frames keeps a square that never rests from hanging the test. A refused swipe
  // leaves both speeds at 0, so the loop may run no frame at all; the one after it runs
  // regardless.
  for (int n = 0; n < 40 && (w.sq().hore != 0 || w.sq().vert != 0); ++n) w.h->run();
  w.h->run();
}
void right(World& w) { swipe(w, 60, 0); }
void left(World& w) { swipe(w, -60, 0); }
void up(World& w) { swipe(w, 0, -60); }
void down(World& w) { swipe(w, 0, 60); }

}  // namespace

TEST(HintArrow, ShowsTheRoomsFirstDirectionAndLoadsTheFileInItsFirstStep) {
  World w = hint_world();
  w.start();
  auto* a = rt::create<help_arrow>(0, 0);
  EXPECT_EQ(a->type, 2) << "room8 starts right, before the file is read";
  EXPECT_EQ(a->file_due, 1);
  w.h->run();
  EXPECT_EQ(a->file_due, 0);
  // The fixture's solution is right (2), up (1), left (4), then the closing 0. The tests below
  // walk these same entries.
  EXPECT_EQ(a->path(1), 2);
  EXPECT_EQ(a->path(2), 1);
  EXPECT_EQ(a->path(3), 4);
  EXPECT_EQ(a->path(4), 0);
  EXPECT_EQ(a->image_angle, -90);
  EXPECT_EQ(a->aim_due, 0);
}

TEST(HintArrow, FollowsTheSolutionAndAimsAtEachNextSwipe) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  right(w);
  // `mistake` holds 1 while the swipes agree with the solution and drops to 0 at the first wrong
  // one.
  EXPECT_EQ(a.mistake, 1);
  EXPECT_EQ(a.move, 2);
  EXPECT_EQ(a.type, 1);
  // Angles are quarter turns from up: 0 is up, -90 right and -270 left.
  EXPECT_EQ(a.image_angle, 0) << "aimed up";
  up(w);
  EXPECT_EQ(a.move, 3);
  EXPECT_EQ(a.type, 4);
  EXPECT_EQ(a.image_angle, -270) << "aimed left";
  left(w);
  EXPECT_EQ(a.move, 4);
  EXPECT_EQ(a.type, 0) << "the end of the solution";
  EXPECT_EQ(a.aim_due, 1) << "nothing to aim at: the arrow keeps its last aim";
  EXPECT_EQ(a.image_angle, -270);
  EXPECT_EQ(a.mistake, 1);
  // Any further swipe differs from the closing 0 entry.
  down(w);
  EXPECT_EQ(a.mistake, 0);
  EXPECT_EQ(a.move, 4);
}

TEST(HintArrow, AWrongSwipeMarksTheMistakeForTheRestOfTheRoom) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  up(w);
  EXPECT_EQ(a.mistake, 0);
  EXPECT_EQ(a.last_move, 1);
  // The swipe up (1) was compared with entry 1, which is 2. Without a match the comparison stays
  // pending and `move` stays at 1.
  EXPECT_EQ(a.awaiting_match, 1);
  EXPECT_EQ(a.move, 1);
  // A later swipe equal to the still-expected entry moves the walk on, unseen.
  right(w);
  EXPECT_EQ(a.move, 2);
  EXPECT_EQ(a.type, 1);
  EXPECT_EQ(a.mistake, 0);
  // Entry 2 is up, which would be angle 0, yet the arrow keeps the -90 it had when the player
  // deviated.
  EXPECT_EQ(a.image_angle, -90) << "not aimed while deviated";
}

TEST(HintArrow, ASwipeTheGaugeRefusesIsNoMove) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  swipe(w, 10, 0);  // too short
  // The arrow has looked at the gesture, but no movement was saved, so there is nothing to compare
  // and the solution still counts as followed.
  EXPECT_EQ(a.move_examined, 1);
  EXPECT_EQ(a.awaiting_match, 0);
  EXPECT_EQ(a.mistake, 1);
  EXPECT_EQ(w.sq().save_movement, 0);
}

TEST(HintArrow, RoomWithoutAHintFileShowsUpAndTheFirstSwipeDeviates) {
  for (const char* room : {"room50", "room71"}) {  // no file at all; a file missing from the data
    World w = hint_world(room);
    w.start();
    help_arrow& a = make_arrow(w);
    EXPECT_EQ(a.type, 1) << room;
    EXPECT_EQ(a.path(1), 0) << room;
    // The swipe follows the direction shown, but it is compared with entry 1 of the path, which is
    // 0, so it still deviates.
    up(w);
    EXPECT_EQ(a.mistake, 0) << room;
  }
}

TEST(HintArrow, ADamagedEntryEndsTheSolutionThere) {
  World w = hint_world("room9");
  w.start();
  help_arrow& a = make_arrow(w);
  EXPECT_EQ(a.path(1), 2);
  EXPECT_EQ(a.path(2), 0);
  // Only the damaged entry becomes 0. Later entries are still loaded, but the walk cannot get past
  // the 0 in front of them.
  EXPECT_EQ(a.path(3), 1);
  right(w);
  EXPECT_EQ(a.type, 0);
  EXPECT_EQ(a.mistake, 1);
}

// Entries that are no move code (too large for any whole number type, negative, fractional)
// read as 0, as a missing key does.
TEST(HintArrow, AnEntryThatIsNoMoveCodeReadsAsZero) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::string dir = std::filesystem::temp_directory_path().string() + "/vumbly-hints-" +
                          std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  {
    rt::KeyValueFile f = rt::KeyValueFile::open(dir + "/inst_6.ini");
    // 2147483648 is one more than a 32-bit int holds. Entry 7 is a whole number but lies above 4,
    // the highest move code, so it too must read as 0; entry 8 shows that reading goes on after
    // the bad ones.
    const std::pair<int, const char*> entries[] = {{1, "1"}, {2, "1e300"}, {3, "2147483648"}, {4, "-7"},
                                                   {5, "2.5"}, {6, "-0.5"}, {7, "5"}, {8, "4"}};
    for (auto [key, value] : entries) f.write_string("inst", std::to_string(key), value);
    ASSERT_TRUE(f.close());
  }
  World w = hint_world("room6");  // first direction up
  w.data_dir = dir;
  w.start();
  help_arrow& a = make_arrow(w);
  // The leading 0 is padding, so that `want[i]` lines up with key `i`, which counts from 1.
  const double want[] = {0, 1, 0, 0, 0, 0, 0, 0, 4};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(a.path(i), want[i]) << "entry " << i;
  up(w);
  EXPECT_EQ(a.move, 2);
  EXPECT_EQ(a.type, 0) << "the damaged entry ends the solution";
  EXPECT_EQ(a.mistake, 1);
  std::filesystem::remove_all(dir);
}

TEST(HintArrow, ASixtyNineMoveSolutionEndsWithoutReadingPastItsLastKey) {
  World w = hint_world("room20");
  w.start();
  help_arrow& a = make_arrow(w);
  for (int i = 1; i <= 69; ++i) {
    ASSERT_EQ(a.move, i);
    // Feeds each expected move straight to `advance_help`, without swipes or frames, so the
    // square's path through the room doesn't matter.
    a.last_move = static_cast<int>(a.path(i));
    a.awaiting_match = 1;
    advance_help(a);
    EXPECT_EQ(a.awaiting_match, 0);
  }
  EXPECT_EQ(a.move, 70);
  EXPECT_EQ(a.type, 0);
  EXPECT_EQ(a.path(70), 0);
  for (int code = 0; code <= 4; ++code) {
    // A last move of 0 would equal the closing entry, so 1 stands in for it; no real move may
    // carry the walk beyond 70.
    a.last_move = code == 0 ? 1 : code;
    a.awaiting_match = 1;
    advance_help(a);
    EXPECT_EQ(a.move, 70);
  }
}

TEST(HintArrow, FadesOutOnceTheGoalTellsIt) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  a.fading = 1;
  w.h->run(19);
  ASSERT_TRUE(rt::exists<help_arrow>());
  // The alpha falls by 0.05 a frame: 1 - 19 * 0.05 = 0.05, and the twentieth frame removes the
  // arrow.
  EXPECT_NEAR(a.main_alpha, 0.05, 1e-9);
  w.h->run();
  EXPECT_FALSE(rt::exists<help_arrow>()) << "gone in 20 frames";

  World d = hint_world();
  d.start();
  help_arrow& b = make_arrow(d);
  up(d);
  ASSERT_EQ(b.mistake, 0);
  b.fading = 1;
  int n = 0;
  while (rt::exists<help_arrow>() && n < 60) {
    d.h->run();
    ++n;
  }
  EXPECT_LE(n, 27) << "the pulse acts on the same alpha";
}

TEST(HintArrow, TheMistakeMarkPulsesEveryFortyFrames) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  up(w);
  ASSERT_EQ(a.mistake, 0);
  // Find the restart of a pulse, then measure the next one.
  int guard = 0;
  while (a.alpha != 1 && guard++ < 60) w.h->run();
  w.h->run(39);
  // From 1 the alpha loses 0.025 a frame, and from 2 the scale loses 0.05. After 39 frames that
  // leaves 0.025 and 0.05; the fortieth would bring both to 0 and restarts the pulse instead.
  EXPECT_NEAR(a.alpha, 0.025, 1e-9);
  EXPECT_NEAR(a.mis_scale, 0.05, 1e-9);
  w.h->run();
  EXPECT_EQ(a.alpha, 1);
  EXPECT_EQ(a.mis_scale, 2);
}

TEST(HintArrow, LightDotsSweepAndTheirScaleStaysInRange) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);
  // `make_arrow` has already run one frame, so this ends on the arrow's sixtieth.
  w.h->run(59);
  EXPECT_EQ(a.glow_x, 120);
  EXPECT_EQ(a.glow_line, 1);
  for (int i = 0; i < 200; ++i) {
    w.h->run();
    EXPECT_GE(a.scale, 0.5 - 1e-9);
    EXPECT_LE(a.scale, 0.7 + 1e-9);
    EXPECT_GE(a.glow_x, -120);
    EXPECT_LE(a.glow_x, 120);
  }
}

TEST(HintArrow, BobsAlongTheAimedAxisWithoutEnd) {
  World w = hint_world();
  w.start();
  help_arrow& a = make_arrow(w);  // aimed right: x runs between -15 and 10, a second each way
  ASSERT_EQ(a.image_angle, -90);
  EXPECT_EQ(a.x, -15);
  expect_samples(*w.h, {{60, 10}, {120, -15}, {180, 10}, {240, -15}}, [&a] { return a.x; }, "x");
  EXPECT_EQ(a.y, 0) << "held on the other axis";
}

TEST(HintFiles, EveryShippedHintFileStartsWithItsRoomsFirstDirection) {
  rt::set_data_dir(VUMBLY_SOURCE_DATA_DIR);
  std::set<std::string> files;
  int rooms = 0;
  for (const RoomRecord& room : room_records()) {
    // Rooms without a hint file have no first entry to compare.
    if (!room.has_hint()) continue;
    ++rooms;
    files.insert(room.hint_file);
    const auto path = rt::data_path(room.hint_file);
    ASSERT_TRUE(path);
    rt::KeyValueFile f = rt::KeyValueFile::open(*path);
    ASSERT_TRUE(f.section_exists("inst")) << room.hint_file;
    // The arrow shows the table's direction until its first step reads the file, so a disagreement
    // would make it change direction. The default of -1 is no direction, so a missing key fails as
    // well.
    EXPECT_EQ(f.read_real("inst", "1", -1), static_cast<int>(room.first_hint)) << room.name << " " << room.hint_file;
  }
  EXPECT_EQ(rooms, 68);
  // The set drops repeated names, so a file shared by two rooms would make it smaller than the
  // room count.
  EXPECT_EQ(files.size(), 68u) << "each file belongs to exactly one room";
  EXPECT_FALSE(room_record("room45")->has_hint());
  EXPECT_EQ(room_record("room45")->first_hint, HintDirection::up);
}
