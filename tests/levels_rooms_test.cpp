// The room list: the order the game relies on, every named room, and each level room's setup.
#include <gtest/gtest.h>

#include <set>

#include "app/setup.h"
#include "flow/active.h"
#include "flow/ingame_gui.h"
#include "flow/tutorial.h"
#include "levels/option_sets.h"
#include "play/camera.h"
#include "play/goal.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "state/room_table.h"
#include "tests/existing.h"

namespace {
// The game under test, started through vumbly_setup on the level fixtures with its log quieted.
// The harness sits behind a pointer because it can be built only once its options are filled in. A
// test that needs an unused start makes another Game in a block of its own.
struct Game {
  std::unique_ptr<rt::Harness> h;
  Game() {
    rt::debug_log_set_quiet(true);
    rt::HarnessOptions o;
    o.data_dir = std::string(VUMBLY_FIXTURES_DIR) + "/levels";
    h = std::make_unique<rt::Harness>(vumbly_setup, o);
  }
  int index(const char* room) { return h->game().rooms().find(room); }
};
// Where the first instance of a kind stands in creation order (-1: none).
int position_of(const char* kind) {
  auto all = rt::world().instances();
  // Wraps the name in std::string so that the text is compared; two const char pointers would
  // compare as addresses.
  for (size_t i = 0; i < all.size(); ++i)
    if (std::string(all[i]->kind_name()) == kind) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST(LevelsRooms, RoomOrderTheGameReliesOn) {
  Game g;
  EXPECT_EQ(g.index("room_game_intro"), 0);
  EXPECT_EQ(g.index("room45"), 3);
  EXPECT_EQ(g.index("room22"), 4);
  EXPECT_EQ(g.index("room67"), 72);
  EXPECT_EQ(g.index("room_end"), 73);
  EXPECT_EQ(g.index("room47"), g.index("room46") + 1);
  EXPECT_EQ(g.index("room49"), g.index("room47") + 1);
  int level = 1;
  // The counter checks two things at once: the level numbers run from 1 without a gap, and level n
  // sits at room index n + kLevelRoomOffset.
  for (const RoomRecord& r : level_rooms()) {
    EXPECT_EQ(r.level, level);
    EXPECT_EQ(g.index(r.name), level + kLevelRoomOffset) << r.name;
    ++level;
  }
  // The counter goes up after each room, so ending at 71 means 70 level rooms.
  EXPECT_EQ(level, 71);
  for (const char* name : {"rm_start", "rm_level_select1", "rm_level_select2", "rm_level_select3", "rm_developer",
                           "room51", "room23", "room50", "room52", "room48", "room_main", "room_create", "room_menu"})
    EXPECT_GE(g.index(name), 0) << name;
  // Every room once; the level files are the 78 of the table, each used once.
  std::set<std::string> names, files;
  for (int i = 0; i < g.h->game().rooms().count(); ++i) names.insert(g.h->game().rooms().at(i).name);
  // A set drops duplicates, so the sizes agree only when no two rooms share a name.
  EXPECT_EQ(static_cast<int>(names.size()), g.h->game().rooms().count());
  for (const RoomRecord& r : room_records())
    if (r.has_level_file()) files.insert(r.level_file);
  EXPECT_EQ(files.size(), 78u);
  // Each count is 0 or 1, so a sum of 0 means the table names neither file.
  EXPECT_EQ(files.count("game_world11.ini") + files.count("game_world60.ini"), 0u);
}

TEST(LevelsRooms, LevelRoomsHoldControllerInterfaceAndLoadTheirOwnFile) {
  Game g;
  ASSERT_TRUE(g.h->enter("room45"));  // the fixture game_world42.ini
  EXPECT_EQ(rt::count<control>(), 1);
  EXPECT_EQ(rt::count<main_gui>(), 1);
  EXPECT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(rt::count<rube>(), 2);
  // Placed instances come first, then the board.
  EXPECT_LT(position_of("control"), position_of("wall_down"));
  // position_of gives -1 for an absent kind, which would pass as "earlier", so the counts of 1
  // above are needed first. A missing wall_down fails here, since no position is below -1.
  EXPECT_LT(position_of("main_gui"), position_of("wall_down"));
  EXPECT_LT(position_of("wall_down"), position_of("vumble"));
  // A room whose file is missing is still entered with its controller and interface.
  game_state.tut = game_state.tut_start = true;
  // Same values as a save with the tutorial done. They are set before the room is entered, so that
  // its instances are created with them in place.
  game_state.main_tut = 4;
  ASSERT_TRUE(g.h->enter("room35"));
  EXPECT_EQ(rt::count<control>(), 1);
  EXPECT_EQ(rt::count<vumble>(), 0);
  g.h->run(10);
  // Its buttons still work: pause and resume, restart, a swipe, the developer keys.
  for (auto [x, y] : {std::pair{35.0, 35.0}, {35.0, 35.0}, {288.0, 40.0}, {300.0, 500.0}}) {
    // The press is held for one frame before the release, then 30 frames let its effect play out
    // before the next button.
    g.h->press(x, y);
    g.h->run();
    g.h->release(x, y);
    g.h->run(30);
  }
  g.h->swipe(300, 800, 360, 800);
  g.h->key(' ');
  g.h->key('R');
  g.h->run(30);
  // The restarts may create the room anew but must not lead out of it.
  EXPECT_EQ(rt::room_name(), "room35");
}

TEST(LevelsRooms, ControllerOnlyWhereTheOptionsAskAndIntroSteps) {
  {
    Game g;
    g.h->enter("room35");  // level 10
    EXPECT_FALSE(rt::exists<active>());
  }
  {
    Game g;
    g.h->enter("room80");  // level 61
    // Level 61 lies in the range 41 to 70, whose options ask for the controller; level 10 above
    // does not.
    ASSERT_TRUE(rt::exists<active>());
    EXPECT_GT(position_of("active"), position_of("main_gui"));
    // Guarded because an absent reach would give -1 and fail the comparison for the wrong reason.
    if (position_of("reach") >= 0) {
      EXPECT_LT(position_of("active"), position_of("reach"));
    }
  }
  {
    Game g;
    g.h->enter("room47");
    EXPECT_EQ(rt::count<gui_text_tri>(), 1);
    EXPECT_EQ(existing<gui_text_tri>().text, "Collect Rube To Open The Gate");
    EXPECT_EQ(existing<gui_text_tri>().triangle, 420);
    EXPECT_EQ(rt::count<tutorial_text>(), 1);
    EXPECT_EQ(existing<tutorial_text>().font, 1);
    EXPECT_EQ(rt::count<swipe>(), 1);
    EXPECT_EQ(existing<swipe>().x, 50);
  }
  {
    Game g;
    for (const char* n : {"main_intro", "bg"}) {
      rt::SoundInfo s;
      s.name = n;
      rt::sound_add(s);
    }
    rt::recording_audio().reset();
    const int menu = rt::snd("main_intro"), bg = rt::snd("bg");
    // The menu music is started by hand so that entering room46 has something to stop.
    rt::audio_play(menu, 1, true);
    g.h->enter("room46");
    EXPECT_FALSE(rt::audio().sound_playing(menu));
    EXPECT_TRUE(rt::audio().sound_playing(bg));
  }
}

TEST(LevelsRooms, OptionSetsMatchTheTableSummary) {
  int controller = 0, blocks = 0, set_lasers = 0, timers = 0, portal7 = 0;
  for (const RoomRecord& r : level_rooms()) {
    const LevelOptions& o = level_option_set(r.option_set);
    // A bool adds 0 or 1, so these sums count the levels that have the option.
    controller += o.ensure_controller;
    blocks += o.has_move_blocks;
    set_lasers += o.lasers == laser_style::lasers_set;
    timers += o.has_goal_timer;
    portal7 += o.has_portal7;
    // Level 12 uses another laser style, which the set_lasers sum leaves out, so it is checked by
    // itself.
    if (r.level == 12) {
      EXPECT_EQ(o.lasers, laser_style::lasers_pair);
    }
  }
  // Levels 11 and 33 give the 2, and 41 to 70 give 70 - 41 + 1 = 30.
  EXPECT_EQ(controller, 2 + 30);  // levels 11, 33 and 41 to 70
  EXPECT_EQ(blocks, 24);
  EXPECT_EQ(set_lasers, 20);
  EXPECT_EQ(timers, 10);
  EXPECT_EQ(portal7, 1);
  EXPECT_EQ(level_option_set(16).player, player_object::vumble_tut);
  EXPECT_EQ(level_option_set(16).intro, intro_steps::start_game_music);
  EXPECT_EQ(room_record("room15")->width(), 720);
  EXPECT_EQ(room_record("room15")->control_x(), 410);
  EXPECT_EQ(room_record("room45")->width(), 576);
}
