#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/harness.h"
#include "runtime/log.h"
#include "tests/existing.h"
#include "tests/runtime_test_kinds.h"

using namespace testkinds;

namespace {

// A kind whose step runs a test-provided action.
class actor : public rt::Kind<actor> {
 public:
  static constexpr const char* NAME = "actor";
  std::function<void(actor&)> act;
  std::string tag;
  void on_step() override {
    events().push_back(tag + ":step");
    if (act) act(*this);
    // Logged after the action, so a missing ":after" would show that a room change or a destroy
    // had cut the handler short.
    events().push_back(tag + ":after");
  }
  void on_room_start() override { events().push_back(tag + ":room_start"); }
  void on_room_end() override { events().push_back(tag + ":room_end"); }
};

struct World {
  // Declared before h, so they are destroyed after the harness whose rooms call them.
  std::function<void()> place_a, place_b;
  std::unique_ptr<rt::Harness> h;
  World() {
    rt::debug_log_set_quiet(true);
    events().clear();
    // The room callbacks keep this pointer, so a World must stay where it was built.
    h = std::make_unique<rt::Harness>([this](rt::Game& g) {
      register_test_sprites();
      rt::Room a;
      a.name = "room_a";
      // place_a is looked up on entry, not copied when the room is added. That is why a test can
      // set it after constructing World, and an unset one leaves the room empty.
      a.place = [this] { if (place_a) place_a(); };
      a.creation_code = [] { events().push_back("room_a:code"); };
      g.rooms().add(a);
      rt::Room b;
      b.name = "room_b";
      b.place = [this] { if (place_b) place_b(); };
      b.creation_code = [] { events().push_back("room_b:code"); };
      g.rooms().add(b);
    });
  }
};

}  // namespace

TEST(RoomEntry, PlacedInstancesThenCreationCodeThenRoomStart) {
  World w;
  w.place_a = [] {
    rt::create<recorder>(0, 0)->tag = "p1";
    rt::create<recorder>(0, 0)->tag = "p2";
  };
  ASSERT_TRUE(w.h->enter("room_a"));
  // The tag is set after the creation handler ran, so creation logs the default tag.
  EXPECT_EQ(events(), (std::vector<std::string>{"r:create", "r:create", "room_a:code", "p1:room_start", "p2:room_start"}));
}

TEST(RoomChange, TakesEffectAfterTheHandlerAndStopsTheFrame) {
  World w;
  w.place_a = [] {
    auto* a = rt::create<actor>(0, 0);
    a->tag = "a1";
    a->act = [](actor&) { rt::room_goto("room_b"); };
    rt::create<actor>(0, 0)->tag = "a2";
  };
  w.place_b = [] { rt::create<actor>(0, 0)->tag = "b1"; };
  w.h->enter("room_a");
  // Drops the entries from entering room_a, so the comparison starts with the frame that changes
  // rooms.
  events().clear();
  w.h->run(1);
  // a1's handler completes; a2 never steps in room_a; every instance gets its room end.
  EXPECT_EQ(events(), (std::vector<std::string>{"a1:step", "a1:after", "a1:room_end", "a2:room_end", "room_b:code", "b1:room_start"}));
  EXPECT_EQ(w.h->game().rooms().name(), "room_b");
  // Both actors of room_a are gone; only b1 is left.
  EXPECT_EQ(rt::count<actor>(), 1);
}

TEST(RoomChange, PersistentInstanceSurvivesAndSeesRoomStart) {
  World w;
  w.place_a = [] {
    auto* keep = rt::create<actor>(0, 0);
    keep->tag = "keep";
    keep->persistent = true;
    rt::create<actor>(0, 0)->tag = "gone";
  };
  w.h->enter("room_a");
  events().clear();
  rt::room_goto("room_b");
  w.h->run(1);
  ASSERT_EQ(rt::count<actor>(), 1);
  EXPECT_EQ(existing<actor>().tag, "keep");
  EXPECT_NE(std::find(events().begin(), events().end(), "keep:room_start"), events().end());
  // Restarting the room builds it afresh: the placed instance is back, the persistent one stays single.
  w.place_b = [] { rt::create<actor>(0, 0)->tag = "b"; };
  rt::room_restart();
  w.h->run(1);
  EXPECT_EQ(rt::count<actor>(), 2);
}

TEST(RoomChange, UnknownRoomIsRefusedAndLogged) {
  World w;
  w.h->enter("room_a");
  rt::debug_log_clear();
  // A refused name or number returns false, leaves the current room alone and writes one log line,
  // hence the two lines expected below.
  EXPECT_FALSE(w.h->game().rooms().go("no_such_room"));
  EXPECT_FALSE(w.h->game().rooms().go(99));
  w.h->run(1);
  EXPECT_EQ(w.h->game().rooms().name(), "room_a");
  EXPECT_EQ(rt::debug_log_lines().size(), 2u);
}

TEST(Frame, PhasesRunInOrder) {
  World w;
  recorder* r = nullptr;
  w.place_a = [&] { r = rt::create<recorder>(100, 100); };
  w.h->enter("room_a");
  // A count of 1 runs out in the very next frame.
  r->alarm[0] = 1;
  r->hspeed = 3;
  events().clear();
  // press over the instance: room (100, 100) is screen (100, 100) in a 576 x 1024 view
  w.h->press(100, 100);
  w.h->run(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"r:alarm0", "r:pressed", "r:global_pressed", "r:step", "r:end_step", "r:draw", "r:draw_gui"}));
  // The press was tested before the motion, while the instance still stood at 100.
  EXPECT_DOUBLE_EQ(r->x, 103);  // motion after the step
  EXPECT_DOUBLE_EQ(r->xprevious, 100);
}

// Drawing in the room goes from the highest depth down; at equal depth tiles come first (in the
// order they were placed), then instances in creation order. The GUI layer follows the same
// order. The order is read at every frame, so a changed depth takes effect in the next one.
TEST(Frame, DrawingGoesByDepthThenTilesThenCreationOrder) {
  struct TileLog : rt::NullRenderer {
    void background(int bg, double, double, double, double, double, double, double, double, rt::Colour, double) override {
      events().push_back("tile" + std::to_string(bg) + ":draw");
    }
  } log;
  World w;
  std::map<std::string, recorder*> r;
  w.place_a = [&] {
    for (auto [tag, depth] : {std::pair{"a", 0.0}, {"b", 10.0}, {"c", 0.0}, {"d", -5.0}, {"e", 0.0}}) {
      r[tag] = rt::create<recorder>(100, 100);
      r[tag]->tag = tag;
      r[tag]->depth = depth;
    }
  };
  w.h->set_renderer(&log);
  w.h->enter("room_a");
  rt::tiles().add(1, 0, 0, 10, 10, 0, 0, 0);
  rt::tiles().add(2, 0, 0, 10, 10, 0, 0, 10);
  rt::tiles().add(3, 0, 0, 10, 10, 0, 0, 0);
  auto drawn = [] {
    std::vector<std::string> d;
    for (const std::string& e : events())
      if (e.ends_with(":draw") || e.ends_with(":draw_gui")) d.push_back(e);
    return d;
  };
  events().clear();
  w.h->run(1);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"tile2:draw", "b:draw", "tile1:draw", "tile3:draw", "a:draw", "c:draw", "e:draw",
                                               "d:draw", "b:draw_gui", "a:draw_gui", "c:draw_gui", "e:draw_gui", "d:draw_gui"}));
  r["a"]->depth = -5;  // below d, which is younger: a stays before it at their shared depth
  r["e"]->depth = 10;
  events().clear();
  w.h->run(1);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"tile2:draw", "b:draw", "e:draw", "tile1:draw", "tile3:draw", "c:draw", "a:draw",
                                               "d:draw", "b:draw_gui", "e:draw_gui", "c:draw_gui", "a:draw_gui", "d:draw_gui"}));
  w.h->set_renderer(nullptr);
}

// The pointer's place in the room is where the picture shows it. A view whose port is wider or
// taller than the GUI layer shows past the layer's edges, and the input's fractions are of the
// layer, so its left edge is 96 pixels into a 768-pixel-wide picture.
TEST(Pointer, TheRoomUnderThePointerIsTheOneShownThere) {
  struct Case {
    int port_w, port_h;
    double gui_x, gui_y;    // where the press is, on the GUI layer
    double room_x, room_y;  // what the picture shows there (the view at (-96, -50))
  };
  const Case cases[] = {
      {576, 1024, 100, 500, -96 + 100, -50 + 500},
      {768, 1024, 0, 0, -96 + 96, -50},
      {768, 1024, 100, 500, -96 + 196, -50 + 500},
      {576, 1152, 100, 0, -96 + 100, -50 + 64},
  };
  for (const Case& k : cases) {
    World w;
    recorder* r = nullptr;
    w.place_a = [&] { r = rt::create<recorder>(k.room_x, k.room_y); };
    w.h->enter("room_a");
    rt::View& v = rt::view();
    v.x = -96;
    v.y = -50;
    v.w = v.port_w = k.port_w;
    v.h = v.port_h = k.port_h;
    events().clear();
    w.h->press(k.gui_x, k.gui_y);
    w.h->run(1);
    EXPECT_NEAR(rt::game().pointer_room_x(), k.room_x, 1e-9) << k.port_w << " x " << k.port_h;
    EXPECT_NEAR(rt::game().pointer_room_y(), k.room_y, 1e-9) << k.port_w << " x " << k.port_h;
    EXPECT_NE(std::find(events().begin(), events().end(), "r:pressed"), events().end()) << "the instance shown there";
    EXPECT_EQ(rt::game().pointer_gui_x(), k.gui_x);
  }
}

TEST(Frame, InstanceCreatedDuringStepStepsInTheSameFrame) {
  World w;
  w.place_a = [] {
    auto* a = rt::create<actor>(0, 0);
    a->tag = "maker";
    a->act = [](actor& self) {
      // Limits the maker to one new instance; without the check it would make another in each
      // frame it steps.
      if (rt::count<actor>() == 1) {
        auto* b = rt::create<actor>(self.x, self.y);
        b->tag = "made";
      }
    };
  };
  w.h->enter("room_a");
  events().clear();
  w.h->run(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"maker:step", "maker:after", "made:step", "made:after"}));
}

TEST(Frame, DestroyLetsTheHandlerFinishAndHidesTheInstanceAtOnce) {
  World w;
  w.place_a = [] {
    auto* a = rt::create<actor>(0, 0);
    a->tag = "a";
    a->act = [](actor& self) {
      self.destroy();
      // The query runs inside the handler of the destroyed instance, so it shows that the instance
      // is hidden at once and not only at the end of the frame.
      events().push_back(rt::exists<actor>() ? "still found" : "not found");
    };
  };
  w.h->enter("room_a");
  events().clear();
  w.h->run(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"a:step", "not found", "a:after"}));
  // By the end of the frame the instance has also left the world's list.
  EXPECT_EQ(w.h->game().world().instances().size(), 0u);
}

TEST(Frame, AlarmFiresAfterItsCountBeforeTheStep) {
  World w;
  recorder* r = nullptr;
  w.place_a = [&] { r = rt::create<recorder>(0, 0); };
  w.h->enter("room_a");
  r->alarm[3] = 3;
  r->visible = false;
  std::vector<long> fired;
  for (int f = 1; f <= 5; ++f) {
    // Cleared for each frame, so the first entry shows whether the alarm came before that frame's
    // step.
    events().clear();
    w.h->run(1);
    if (!events().empty() && events()[0] == "r:alarm3") fired.push_back(f);
  }
  EXPECT_EQ(fired, std::vector<long>{3});
  // A fired alarm rests at -1 and does not fire again in frames 4 and 5.
  EXPECT_EQ(r->alarm[3], -1);
}

TEST(Frame, AnimationEndsWhenTheLastPictureIsPassed) {
  World w;
  recorder* r = nullptr;
  w.place_a = [&] { r = rt::create<recorder>(0, 0); };
  w.h->enter("room_a");
  r->image_speed = 0.5;  // 4 pictures at half speed: 8 frames a cycle
  r->visible = false;
  int ended_at = 0;
  for (int f = 1; f <= 10 && !ended_at; ++f) {
    events().clear();
    w.h->run(1);
    for (auto& e : events())
      if (e == "r:animation_end") ended_at = f;
  }
  EXPECT_EQ(ended_at, 8);
  // 8 x 0.5 = 4 passes the last picture, and the index wraps round to 0.
  EXPECT_DOUBLE_EQ(r->image_index, 0);
}

TEST(Deactivation, DeactivatedInstancesNeitherStepNorDrawNorMatch) {
  World w;
  recorder *keep = nullptr, *named = nullptr, *other = nullptr;
  w.place_a = [&] {
    keep = rt::create<recorder>(0, 0);
    keep->tag = "keep";
    named = rt::create<recorder>(0, 0);
    named->tag = "named";
    other = rt::create<recorder>(0, 0);
    other->tag = "other";
  };
  w.h->enter("room_a");
  // The first argument and those in the list stay active, so only "other" is switched off.
  w.h->game().world().deactivate_all_except(keep, {named});
  events().clear();
  w.h->run(1);
  // Looks for the tag at the very start of an entry, which catches a handler of any sort run by
  // "other".
  for (const auto& e : events()) EXPECT_EQ(e.rfind("other", 0), std::string::npos) << e;
  EXPECT_EQ(rt::count<recorder>(), 2);
  w.h->game().world().activate_all();
  EXPECT_EQ(rt::count<recorder>(), 3);
}

TEST(Queries, ParentKindMatchesChildrenAndOrderIsCreationOrder) {
  World w;
  w.place_a = [] {
    rt::create<solid>(10, 10);
    rt::create<solid_child>(30, 10);
    rt::create<solid>(50, 10);
  };
  w.h->enter("room_a");
  EXPECT_EQ(rt::count<solid>(), 3);
  EXPECT_EQ(rt::count<solid_child>(), 1);
  EXPECT_DOUBLE_EQ(existing<solid>(1).x, 30);
  EXPECT_EQ(rt::nth<solid>(3), nullptr);
  std::vector<double> xs;
  rt::each<solid>([&](solid& s) { xs.push_back(s.x); });
  EXPECT_EQ(xs, (std::vector<double>{10, 30, 50}));
  EXPECT_NE(rt::instance_position<solid_child>(30, 10), nullptr);
  EXPECT_EQ(rt::instance_position<solid_child>(10, 10), nullptr);
  EXPECT_GE(rt::kind_find("solid_child"), 0);
}

namespace {

// A platform client whose results, input filter and hold the test sets; it logs its screen.
struct TestClient : rt::PlatformClient {
  std::vector<rt::json> results;
  bool hold = false, swallow_input = false;
  // A swallowed frame keeps the pointer's position and loses its presses, releases and the rest.
  rt::InputFrame screen_input(const rt::InputFrame& in) override {
    if (!swallow_input) return in;
    rt::InputFrame none;
    none.fx = in.fx;
    none.fy = in.fy;
    return none;
  }
  // Hands the results over and empties its own list, so each one is delivered once however many
  // frames follow.
  void take_results(std::vector<rt::json>& due) override {
    for (auto& r : results) due.push_back(std::move(r));
    results.clear();
  }
  bool holds_game() const override { return hold; }
  void draw_screen(int gui_w, int gui_h) override { events().push_back("client:screen " + std::to_string(gui_w) + "x" + std::to_string(gui_h)); }
};

}  // namespace

TEST(Async, ResultsReachEveryInstanceBetweenFramesInTheOrderTheyCame) {
  World w;
  w.place_a = [] {
    rt::create<recorder>(0, 0)->tag = "a";
    rt::create<recorder>(0, 0)->tag = "b";
  };
  w.h->enter("room_a");
  // Hidden recorders log neither draw nor draw_gui, which keeps the expected list to results,
  // steps and the client's screen.
  for (auto* r : rt::world().all<recorder>()) r->visible = false;
  TestClient client;
  w.h->game().attach(client);
  w.h->game().attach(client);  // attached once
  client.results = {{{"type", "x_reward"}, {"value", 1}}, {{"type", "y_reward"}, {"value", 0}}};
  events().clear();
  w.h->run(1);
  // The first result goes to both instances before the second goes to either, and all of them
  // arrive ahead of the steps. A single screen entry shows that the second attach had no effect.
  EXPECT_EQ(events(), (std::vector<std::string>{"a:async x_reward", "b:async x_reward", "a:async y_reward", "b:async y_reward",
                                                "a:step", "b:step", "a:end_step", "b:end_step", "client:screen 576x1024"}));
}

TEST(Async, AClientsScreenHoldsTheGameAndKeepsItsInput) {
  World w;
  w.place_a = [] { rt::create<recorder>(50, 50)->tag = "a"; };
  w.h->enter("room_a");
  TestClient client;
  w.h->game().attach(client);
  // Two separate effects: hold stops the stepping, and swallow_input is what makes the press
  // vanish.
  client.hold = client.swallow_input = true;
  client.results = {{{"type", "x_done"}}};
  events().clear();
  w.h->press(50, 50);
  w.h->run(1);
  // Results still arrive and everything is drawn, but nothing steps and the press is gone.
  EXPECT_EQ(events(), (std::vector<std::string>{"a:async x_done", "a:draw", "a:draw_gui", "client:screen 576x1024"}));
  // Lets go of the first press while the client still has the screen, so the press below is a new
  // one.
  w.h->release(50, 50);
  w.h->run(1);
  client.hold = client.swallow_input = false;
  events().clear();
  w.h->press(50, 50);
  w.h->run(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"a:pressed", "a:global_pressed", "a:step", "a:end_step", "a:draw", "a:draw_gui",
                                                "client:screen 576x1024"}));
}

TEST(Motion, SpeedAndDirectionFollowTheGameUnits) {
  World w;
  recorder* r = nullptr;
  w.place_a = [&] { r = rt::create<recorder>(0, 0); };
  w.h->enter("room_a");
  // y grows downwards, so direction 90 at speed 4 gives a vspeed of -4.
  r->motion_set(90, 4);  // up
  EXPECT_NEAR(r->vspeed, -4, 1e-12);
  EXPECT_NEAR(r->hspeed, 0, 1e-12);
  r->set_speed(r->speed() / 2);
  EXPECT_NEAR(r->vspeed, -2, 1e-12);
  // With both speeds at zero the direction cannot be worked out from them, so it has to be
  // remembered for the next line to go up again.
  r->set_speed(0);
  r->set_speed(3);  // the direction is kept through a stop
  EXPECT_NEAR(r->vspeed, -3, 1e-12);
  EXPECT_NEAR(r->motion_direction(), 90, 1e-9);
}

namespace {
class twin_a : public rt::Kind<twin_a> {
 public:
  static constexpr const char* NAME = "twin";
};
// Has the same NAME as twin_a on purpose, to provoke the clash.
class twin_b : public rt::Kind<twin_b> {
 public:
  static constexpr const char* NAME = "twin";
};
}  // namespace

TEST(KindsDeathTest, TwoClassesCannotShareAName) {
  // This call has to come first, as it registers "twin" for twin_a; asking again returns the same
  // id and is no clash.
  EXPECT_EQ(twin_a::static_kind_id(), twin_a::static_kind_id());
  // The statement runs in a child process, so its abort does not end the test program.
  EXPECT_DEATH(twin_b::static_kind_id(), "two different kinds are named 'twin'");
}

TEST(GameDeathTest, QueriesWithoutAGameStopTheProgram) {
  // Unsets the current game, so the queries below have no world to look in and must stop with a
  // message.
  rt::set_game(nullptr);
  EXPECT_DEATH(rt::exists<recorder>(), "no game set");
  EXPECT_DEATH(rt::create<recorder>(0, 0), "no game set");
}
