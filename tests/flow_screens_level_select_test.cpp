// The level select: start pages, button states, choosing and launching a level, page swipes,
// navigation and the back button.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "flow_screens_world.h"
#include "tests/existing.h"
#include "tests/tween_samples.h"

namespace {

using screens_test::World;

level_selection* button(int level) {
  for (level_selection* b : rt::world().all<level_selection>())
    if (b->level == level) return b;
  return nullptr;
}

// Enters a select room with the given progress and lets the buttons rise into place.
void enter_select(World& w, const char* room, double level_count) {
  w.save({{"count", level_count}, {"tut", 1}, {"tut_start", 1}, {"main_tut", 4}});
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::room_goto(room);
  w.run(1);
  ASSERT_EQ(w.room(), room);
  w.run(60);
}

TEST(FlowLevelSelect, StartPageFollowsTheProgress) {
  struct Case {
    const char* room;
    double level_count, page;
    int current;
  };
  const Case cases[] = {
      {"rm_level_select1", 1, 0, 1},     {"rm_level_select1", 10, 0, 10},   {"rm_level_select1", 11, -576, 11},
      {"rm_level_select1", 30, -1152, 30}, {"rm_level_select1", 45, -1152, 0}, {"rm_level_select2", 40, 0, 40},
      {"rm_level_select2", 50, -576, 50},  {"rm_level_select2", 12, 0, 0},     {"rm_level_select3", 70, 0, 70},
      {"rm_level_select3", 71, -576, 71},
  };
  for (const Case& c : cases) {
    World w;
    enter_select(w, c.room, c.level_count);
    const swipe_menu* strip = rt::first<swipe_menu>();
    ASSERT_TRUE(strip) << c.room;
    EXPECT_EQ(strip->fut_x, c.page) << c.room << " " << c.level_count;
    EXPECT_EQ(strip->x, c.page) << c.room << " " << c.level_count;
    EXPECT_EQ(game_state.select, 0);
    int current = 0, visible = 0;
    for (level_selection* b : rt::world().all<level_selection>()) {
      if (b->enable == 1) current = b->level;
      visible += b->in_window;
    }
    EXPECT_EQ(current, c.current) << c.room << " " << c.level_count;
    EXPECT_EQ(visible, 10) << c.room << " " << c.level_count;  // exactly one page shows
  }
}

TEST(FlowLevelSelect, ButtonsRiseIntoTheTriangleOfTheFirstPage) {
  World w;
  w.save({{"count", 1}});
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::room_goto("rm_level_select1");
  w.run(1);
  const level_selection* one = button(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(rt::count<level_selection>(), 30);
  EXPECT_NEAR(one->y, 96 + 500 - 212 * rt::ease(rt::Ease::cubic_out, 1.0 / 36), 1e-6);
  w.run(28);
  EXPECT_EQ(button(1)->attach, 1);
  w.run(1);  // the 30th frame: the entry rise is within a pixel of its end
  EXPECT_EQ(button(1)->attach, 0);
  w.run(30);
  // Layout (420, 96) less the controller's place, plus 2: the triangle is centred.
  EXPECT_NEAR(button(1)->x, 420 - 344 + 2, 1e-9);
  EXPECT_NEAR(button(4)->x, 840 - 344 + 2, 1e-9);
  EXPECT_NEAR(button(10)->x, 630 - 344 + 2, 1e-9);
  EXPECT_NEAR(button(1)->y, 96 + 289, 0.5);
  EXPECT_NEAR(button(10)->y - button(1)->y, 288, 1e-9);
  EXPECT_NEAR(button(11)->x - button(1)->x, 576, 1e-9);
}

TEST(FlowLevelSelect, ButtonStatesAndNavigationButtons) {
  World w;
  enter_select(w, "rm_level_select2", 61);
  std::map<int, int> enable;
  for (level_selection* b : rt::world().all<level_selection>()) enable[b->level] = b->enable;
  EXPECT_EQ(enable[31], 2);
  EXPECT_EQ(enable[60], 2);
  std::vector<std::string> navs;
  for (level_nav* n : rt::world().all<level_nav>()) navs.push_back(n->text);
  EXPECT_EQ(navs, (std::vector<std::string>{"1-30", "60-90"}));

  World w1;
  enter_select(w1, "rm_level_select1", 30);
  EXPECT_EQ(rt::count<level_nav>(), 0);  // "30-60" needs a progress above 30
  World w3;
  enter_select(w3, "rm_level_select3", 71);
  EXPECT_EQ(button(71)->enable, 1);
  EXPECT_EQ(button(72)->enable, 0);
  EXPECT_TRUE(rt::approx_eq(button(72)->image_alpha, 0.2));
  EXPECT_EQ(rt::count<level_nav>(), 1);
}

TEST(FlowLevelSelect, TapAtThePressPointLaunchesTheLevelAfter45Frames) {
  World w;
  enter_select(w, "rm_level_select1", 5);
  rt::recording_audio().reset();
  level_selection* b = button(3);
  ASSERT_TRUE(b);
  const double bx = b->x, by = b->y;
  w.h->press(bx, by);
  w.run(20);  // a long hold is fine
  w.h->release(bx, by);
  w.run(1);
  b = button(3);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->chosen, 1);
  EXPECT_EQ(b->depth, -1000);
  EXPECT_EQ(game_state.make_count, 3);
  EXPECT_EQ(game_state.select, 1);
  EXPECT_EQ(existing<level_gui>().level_chosen, 1);
  EXPECT_TRUE(w.playing("bg"));
  EXPECT_FALSE(w.playing("main_intro"));
  w.run(43);  // the 44th frame after the tap
  EXPECT_EQ(w.room(), "rm_level_select1");
  w.run(1);  // the 45th
  EXPECT_EQ(w.room(), "level3");
  EXPECT_EQ(rt::rooms().index(), 5);
  EXPECT_EQ(rt::view().w, 576);
  EXPECT_EQ(rt::view().h, 1024);
}

TEST(FlowLevelSelect, ReleaseOnePixelAwayChoosesNothingAndLockedButtonsIgnoreTaps) {
  World w;
  enter_select(w, "rm_level_select1", 5);
  const level_selection* b = button(2);
  w.h->press(b->x, b->y);
  w.run();
  w.h->release(b->x + 1, b->y);
  w.run();
  EXPECT_EQ(button(2)->chosen, 0);
  const level_selection* locked = button(6);
  w.tap(locked->x, locked->y);
  EXPECT_EQ(button(6)->chosen, 0);
  EXPECT_EQ(game_state.select, 0);
  EXPECT_EQ(game_state.make_count, 5);
}

TEST(FlowLevelSelect, MusicOffChoosesWithoutTouchingTheMusic) {
  World w;
  w.save({{"music", 0}});
  enter_select(w, "rm_level_select1", 5);
  EXPECT_FALSE(w.playing("main_intro"));  // the first room's music needs the switch on
  w.tap(button(1)->x, button(1)->y);
  EXPECT_EQ(button(1)->chosen, 1);
  EXPECT_FALSE(w.playing("bg"));
}

TEST(FlowLevelSelect, SecondTapDuringALaunchIsIgnored) {
  World w;
  enter_select(w, "rm_level_select1", 5);
  w.tap(button(2)->x, button(2)->y);
  w.tap(button(4)->x, button(4)->y);
  EXPECT_EQ(button(4)->chosen, 0);
  EXPECT_EQ(game_state.make_count, 2);
  w.run(45);
  EXPECT_EQ(w.room(), "room22");
}

TEST(FlowLevelSelect, BackAndNavigationWaitOutALaunch) {
  World w;
  enter_select(w, "rm_level_select3", 65);
  w.tap(button(62)->x, button(62)->y);
  w.tap(50, 50);     // the back button, still fully shown in the third room
  w.tap(76, 190);    // the "30-60" button
  w.run(1);
  EXPECT_EQ(existing<swipe_menu>().back_start, 0);
  w.run(40);
  EXPECT_EQ(rt::rooms().index(), 62 + 2);
  EXPECT_TRUE(w.playing("bg"));
  EXPECT_FALSE(w.playing("main_intro"));
}

TEST(FlowLevelSelect, ThirdRoomLaunchKeepsTheChromeAndEndOpensTheEnding) {
  rt::HarnessOptions wide;
  wide.window_w = 1000;
  wide.window_h = 1200;  // ratio 1.2: the first class, which "End" ignores
  World w(wide);
  enter_select(w, "rm_level_select3", 71);
  const level_selection* e = button(71);
  ASSERT_EQ(e->in_window, 1);
  w.tap(e->x, e->y);
  EXPECT_EQ(existing<level_gui>().level_chosen, 0);
  EXPECT_EQ(game_state.make_count, 71);
  w.run(44);
  EXPECT_EQ(w.room(), "room_end");
  EXPECT_EQ(rt::rooms().index(), 73);
  EXPECT_EQ(rt::rooms().at(5).view.w, 576);
  EXPECT_EQ(rt::rooms().at(0).view.w, 576);  // the intro keeps its own view
}

TEST(FlowLevelSelect, AspectClassesPickTheLaunchView) {
  struct Case {
    double aspect;
    int level;
    double w, h;
  };
  const Case cases[] = {{1.0, 5, 768, 1024},  {1.49, 5, 768, 1024}, {1.5, 5, 576, 1024}, {1.9, 5, 576, 1024},
                        {2.0, 5, 576, 1152},  {2.4, 5, 576, 1152},  {1.95, 5, 576, 1024}, {0.5, 5, 576, 1024},
                        {1.2, 71, 576, 1024}, {2.2, 71, 576, 1024}};
  for (const Case& c : cases) {
    const ViewSize s = launch_view_size(c.aspect, c.level);
    EXPECT_EQ(s.w, c.w) << c.aspect;
    EXPECT_EQ(s.h, c.h) << c.aspect;
  }
  rt::HarnessOptions tall;
  tall.window_w = 500;
  tall.window_h = 1000;
  World w(tall);
  enter_select(w, "rm_level_select1", 5);
  w.tap(button(1)->x, button(1)->y);
  w.run(44);
  EXPECT_EQ(w.room(), "room45");
  EXPECT_EQ(rt::view().h, 1152);
  EXPECT_EQ(rt::view().port_h, 1152);
}

TEST(FlowLevelSelect, PageArrowsBobWithoutEnd) {
  World w;
  w.save({{"count", 1}});
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::room_goto("rm_level_select1");
  // Each arrow starts its bobbing in its first end step.
  std::vector<level_slider*> arrows;
  for (int n = 0; n < 5 && arrows.empty(); ++n) {
    w.run(1);
    for (level_slider* s : rt::world().all<level_slider>())
      if (s->bob_due == 0) arrows.push_back(s);
  }
  ASSERT_EQ(arrows.size(), 2u);
  // Between 86 and 46 on the left, 490 and 530 on the right, a second each way: how far each
  // arrow stands from its inner end, 0 to 40.
  auto out = [](const level_slider* s) { return s->image_angle == 180 ? 86 - s->x : s->x - 490; };
  EXPECT_EQ(out(arrows[0]) + out(arrows[1]), 0);
  EXPECT_NE(arrows[0]->image_angle, arrows[1]->image_angle);
  expect_samples(*w.h, {{30, 20}, {60, 40}, {120, 0}, {180, 40}, {240, 0}},
                 [&] { return (out(arrows[0]) + out(arrows[1])) / 2; }, "the arrows");
  EXPECT_EQ(out(arrows[0]), out(arrows[1]));
}

TEST(FlowLevelSelect, SwipesStepPagesAndSlideBackAtTheEnds) {
  World w;
  enter_select(w, "rm_level_select1", 1);
  w.h->swipe(400, 600, 200, 620);  // toward the left: the next page
  EXPECT_EQ(existing<swipe_menu>().fut_x, -576);
  w.run(60);
  EXPECT_NEAR(existing<swipe_menu>().x, -576, 1e-9);
  EXPECT_NEAR(existing<swipe_menu>().scale_x, 289, 1e-9);
  EXPECT_EQ(existing<level_gui>().color, 165);
  w.h->swipe(200, 600, 400, 600);  // toward the right: back to the first page
  w.run(60);
  EXPECT_EQ(existing<swipe_menu>().fut_x, 0);
  w.h->swipe(200, 600, 400, 600);  // beyond the first page: slides back
  EXPECT_EQ(existing<swipe_menu>().fut_x, 0);
  EXPECT_GT(existing<swipe_menu>().x, 0);
  w.run(60);
  EXPECT_NEAR(existing<swipe_menu>().x, 0, 1e-9);
}

TEST(FlowLevelSelect, NearlyVerticalSwipeLeavesTheStripWhereTheDragPutIt) {
  World w;
  enter_select(w, "rm_level_select1", 1);
  w.h->press(300, 700);
  w.run();
  w.h->move(340, 500);
  w.run();
  w.h->release(340, 500);
  w.run();
  EXPECT_EQ(existing<swipe_menu>().fut_x, 0);
  EXPECT_NEAR(existing<swipe_menu>().x, 0.7 * 40, 1e-9);
  w.run(60);
  EXPECT_NEAR(existing<swipe_menu>().x, 0.7 * 40, 1e-9);
}

TEST(FlowLevelSelect, AfterAChoiceSwipesMoveThePageTargetButNotTheStrip) {
  World w;
  enter_select(w, "rm_level_select1", 5);
  w.tap(button(1)->x, button(1)->y);
  w.h->swipe(400, 600, 200, 600);
  w.run(15);
  EXPECT_EQ(existing<swipe_menu>().fut_x, -576);
  EXPECT_EQ(existing<swipe_menu>().x, 0);
  EXPECT_EQ(existing<level_gui>().color, 165);  // the colours follow the target page
  EXPECT_LT(existing<level_gui>().make_alpha, 0);  // the chrome keeps fading
}

TEST(FlowLevelSelect, ThirdRoomShowsComingSoonPagesAndPlacesBeyond71NeverReact) {
  World w;
  enter_select(w, "rm_level_select3", 71);
  EXPECT_EQ(existing<swipe_menu>().fut_x, -576);
  level_selection* b = button(75);
  ASSERT_EQ(b->in_window, 1);
  w.tap(b->x, b->y);
  EXPECT_EQ(button(75)->chosen, 0);
  EXPECT_EQ(game_state.select, 0);
}

TEST(FlowLevelSelect, BackButtonFadesToTheTitleWithWideViews) {
  World w;
  enter_select(w, "rm_level_select2", 40);
  w.tap(50, 50);
  w.run(1);  // the back button's verdict is taken on the next frame
  EXPECT_EQ(existing<swipe_menu>().back_start, 1);
  w.run(18);
  EXPECT_EQ(w.room(), "rm_level_select2");
  w.run(1);
  EXPECT_EQ(w.room(), "rm_start");
  EXPECT_EQ(rt::view().w, 720);
  EXPECT_EQ(rt::view().h, 1280);
  EXPECT_EQ(rt::view().port_w, 576);
  EXPECT_EQ(rt::rooms().at(0).view.w, 720);  // the intro is preset too
}

TEST(FlowLevelSelect, BackButtonIgnoresAReleaseFarFromItsPress) {
  World w;
  enter_select(w, "rm_level_select1", 5);
  w.h->press(150, 150);
  w.run();
  w.h->release(50, 50);
  w.run(3);
  EXPECT_EQ(existing<swipe_menu>().back_start, 0);
  w.h->press(120, 120);
  w.run();
  w.h->release(50, 50);
  w.run(2);
  EXPECT_EQ(existing<swipe_menu>().back_start, 1);
}

TEST(FlowLevelSelect, NavigationButtonsLeadToTheNeighbouringRooms) {
  World w;
  enter_select(w, "rm_level_select2", 61);
  // A swipe that ends over the right-hand button fires it as well.
  w.h->swipe(300, 300, 500, 190);
  EXPECT_EQ(existing<swipe_menu>().nav, 3);
  EXPECT_EQ(existing<swipe_menu>().back_start, 1);
  w.run(19);
  EXPECT_EQ(w.room(), "rm_level_select3");
  w.run(60);
  w.tap(76, 190);
  w.run(20);
  EXPECT_EQ(w.room(), "rm_level_select2");
}

// Once the room has begun to leave (back or navigation button), its buttons take no tap: the
// room that opens and the music that plays are the ones the leaving was for.
TEST(FlowLevelSelect, ButtonsIgnoreTapsWhileTheRoomLeaves) {
  struct Case {
    const char* what;
    double leave_x, leave_y;  // the button that starts the leaving
    int wait;                 // frames before the level button's tap
    const char* destination;
  };
  for (const Case& c : {Case{"back, a level in the next frame", 50, 50, 0, "rm_start"},
                        Case{"back, a level during the fade", 50, 50, 8, "rm_start"},
                        Case{"30-60, a level during the fade", 500, 190, 5, "rm_level_select2"}}) {
    World w;
    enter_select(w, "rm_level_select1", 35);
    ASSERT_TRUE(w.playing("main_intro")) << c.what;
    w.tap(c.leave_x, c.leave_y);
    w.run(c.wait);
    const level_selection* b = button(3);
    w.h->press(b->x, b->y);  // a tap at the press point within one frame
    w.h->release(b->x, b->y);
    w.run(1);
    EXPECT_EQ(button(3)->chosen, 0) << c.what;
    EXPECT_EQ(game_state.select, 0) << c.what;
    EXPECT_EQ(game_state.make_count, 35) << c.what;
    EXPECT_FALSE(w.playing("bg")) << c.what;
    EXPECT_TRUE(w.playing("main_intro")) << c.what;
    w.tap(500, 190);  // a navigation tap does not change where the room goes either
    w.tap(50, 50);
    w.run(25);
    EXPECT_EQ(w.room(), c.destination) << c.what;
    EXPECT_FALSE(w.playing("bg")) << c.what;
  }
}

// Each state has a look of its own: the picture's frame of a locked, a done and a not-yet-made
// place, and the current level's portal look with its number.
class FrameRecorder : public rt::NullRenderer {
 public:
  std::map<std::pair<long, long>, int> frames;  // the level button's frame drawn at (x, y)
  int portal_cores = 0;
  void sprite(int spr, int frame, double x, double y, double, double, double, rt::Colour, double) override {
    if (spr == rt::spr("level_button")) frames[{std::lround(x), std::lround(y)}] = frame;
    if (spr == rt::spr("portal_sprite") && frame == 0) ++portal_cores;
  }
};

TEST(FlowLevelSelect, LockedDoneAndComingPlacesEachHaveTheirOwnLook) {
  struct Case {
    const char* room;
    double level_count;
  };
  for (const Case c : {Case{"rm_level_select1", 5}, Case{"rm_level_select3", 71}}) {
    World w;
    enter_select(w, c.room, c.level_count);
    FrameRecorder r;
    w.h->set_renderer(&r);
    w.run(1);
    EXPECT_EQ(r.portal_cores, 1) << "the current level's look";
    int checked = 0;
    for (level_selection* b : rt::world().all<level_selection>()) {
      if (b->in_window != 1 || b->enable == 1) continue;
      auto it = r.frames.find({std::lround(b->x), std::lround(b->y)});
      ASSERT_NE(it, r.frames.end()) << "level " << b->level;
      const int want = b->level > 71 ? 2 : b->enable == 2 ? 1 : 0;
      EXPECT_EQ(it->second, want) << "level " << b->level;
      ++checked;
    }
    EXPECT_EQ(checked, 9) << c.room;
  }
}

}  // namespace
