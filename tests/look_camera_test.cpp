/*
 * Checks the controller that places the view: offsets and sizes per room, extras for unusual
 * window shapes, shake, the cycling background hue, the first tutorial room's zoom and the mouse
 * wheel. Cam resets the game state and puts a controller in each listed room. A test then enters a
 * room, changes the controller or sends wheel input, runs frames and reads the resulting view. The
 * controller's offsets can be read straight after entry, but the view follows them only once a
 * frame has run.
 */
#include <gtest/gtest.h>

#include "flow/tutorial.h"
#include "flow/veil.h"
#include "play/camera.h"
#include "play/scenery.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/look_fixture.h"

using looktest::World;

namespace {

const std::vector<std::string> kRooms = {"room_game_intro", "rm_start", "room3", "room8", "room22", "room11",
                                         "room7", "room15", "room67", "room30", "room46", "room47"};

// The default window of 576 x 1024 has a ratio of about 1.78, class 2, which brings no extras. The
// state is reset after the world is built and tut_start is set before a room is entered, because
// the controller's extras depend on it.
struct Cam {
  std::unique_ptr<World> w;
  explicit Cam(int win_w = 576, int win_h = 1024, double tut_start = 1) {
    rt::HarnessOptions o;
    o.window_w = win_w;
    o.window_h = win_h;
    w = std::make_unique<World>(kRooms, o);
    game_state = GameState{};
    game_state.tut_start = tut_start;
    for (const auto& r : kRooms) w->place[r] = [] { rt::create<control>(360, 0); };
  }
  // Returns the controller of the room just entered. A pointer from an earlier call belongs to the
  // earlier visit and must not be used after this.
  control* enter(const std::string& room) {
    w->enter(room);
    return &existing<control>();
  }
};

TEST(Camera, AspectClassesAndTheirEdges) {
  struct C { double ratio; int cls; };
  // The ratio is height over width. From 1 up to but not including 1.5 is class 1, 1.5 to 1.9 is
  // class 2, and 2 or more is class 3. Class 0 fits none of them, as with 0.8 and 1.95.
  const C cases[] = {{0.8, 0}, {1, 1}, {1.33, 1}, {1.4999, 1}, {1.5, 2}, {1024.0 / 576, 2}, {1.9, 2},
                     {1.95, 0}, {2, 3}, {2.4, 3}};
  for (const C& c : cases) EXPECT_EQ(control::aspect_class(c.ratio), c.cls) << c.ratio;
}

// One table: room, window, tutorial done -> offsets, extras and the view placed after a frame.
TEST(Camera, ViewPerRoomAndAspectClass) {
  struct Row {
    const char* room;
    int win_w, win_h;
    double tut;
    double dist_x, dist_y, offset, size, size_h;
    double vx, vy, vw, vh;  // the view after one frame (room view 576 x 1024)
  };
  // The view's x is 360 - dist_x - offset: room15 in an 800 x 1000 window gives 360 - 410 - 96 =
  // -146. Its y is dist_y. Where the controller sets the size, size adds to the width and size_h
  // to the height, as in 720 + 192 = 912; elsewhere the view stays at 576 x 1024.
  const Row rows[] = {
      {"room3", 576, 1024, 1, 360, 0, 0, 0, 0, 0, 0, 576, 1024},
      {"room8", 576, 1024, 1, 360, -50, 0, 0, 0, 0, -50, 576, 1024},
      {"room22", 576, 1024, 1, 360, 20, 0, 0, 0, 0, 20, 576, 1024},
      {"room11", 576, 1024, 1, 380, 80, 0, 0, 0, -20, 80, 619, 1100},
      {"room7", 576, 1024, 1, 360, -50, 0, 0, 0, 0, -50, 619, 1100},
      {"room15", 576, 1024, 1, 410, -100, 0, 0, 0, -50, -100, 720, 1280},
      {"room67", 576, 1024, 1, 360, 0, 0, 0, 0, 0, 0, 720, 1280},
      {"room47", 576, 1024, 1, 360, 40, 0, 0, 0, 0, 40, 576, 1024},
      // First class: shifted everywhere, wider only where the controller sets the size.
      {"room3", 768, 1024, 1, 360, 0, 96, 192, 0, -96, 0, 576, 1024},
      {"room7", 768, 1024, 1, 360, -50, 96, 192, 0, -96, -50, 811, 1100},
      {"room15", 800, 1000, 1, 410, -100, 96, 192, 0, -146, -100, 912, 1280},
      // Third class: taller where the controller sets the size.
      {"room3", 500, 1100, 1, 360, 0, 0, 0, 138, 0, 0, 576, 1024},
      {"room67", 500, 1000, 1, 360, 0, 0, 0, 138, 0, 0, 720, 1418},
      // Ratios in no class, and the tutorial not done: no extras.
      {"room7", 1000, 1950, 1, 360, -50, 0, 0, 0, 0, -50, 619, 1100},
      {"room7", 1000, 800, 1, 360, -50, 0, 0, 0, 0, -50, 619, 1100},
      {"room7", 768, 1024, 0, 360, -50, 0, 0, 0, 0, -50, 619, 1100},
      {"room67", 500, 1000, 0, 360, 0, 0, 0, 0, 0, 0, 720, 1280},
      // The title never takes extras.
      {"rm_start", 768, 1024, 1, 360, 0, 0, 0, 0, 0, 0, 576, 1024},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.room) + " " + std::to_string(r.win_w) + "x" + std::to_string(r.win_h) +
                 " tut " + std::to_string(r.tut));
    Cam c(r.win_w, r.win_h, r.tut);
    control* ctl = c.enter(r.room);
    EXPECT_EQ(ctl->dist_x, r.dist_x);
    EXPECT_EQ(ctl->dist_y, r.dist_y);
    EXPECT_EQ(ctl->window_offset, r.offset);
    EXPECT_EQ(ctl->window_size, r.size);
    EXPECT_EQ(ctl->window_size_h, r.size_h);
    c.w->run();
    const rt::View& v = rt::view();
    EXPECT_EQ(v.x, r.vx);
    EXPECT_EQ(v.y, r.vy);
    EXPECT_EQ(v.w, r.vw);
    EXPECT_EQ(v.h, r.vh);
  }
}

TEST(Camera, IntroRoomOnlyPublishesTheDisplaySize) {
  Cam c(768, 1024, 1);
  // Zeroed first, so that the values read below must have been written on entering the room.
  game_state.displayWidth = game_state.displayHeight = 0;
  control* ctl = c.enter("room_game_intro");
  EXPECT_EQ(game_state.displayWidth, 576);
  EXPECT_EQ(game_state.displayHeight, 1024);
  EXPECT_EQ(ctl->window_offset, 0);
  EXPECT_FALSE(rt::exists<start>());
  // A marker value: if the controller placed the view in this room, the 5 would be overwritten
  // within the three frames.
  rt::view().x = 5;
  c.w->h->wheel(1);
  c.w->run(3);
  EXPECT_EQ(ctl->color, 152);
  EXPECT_EQ(rt::view().x, 5);
  EXPECT_EQ(rt::view().w, 576);
}

TEST(Camera, EveryOtherRoomGetsOneVeil) {
  Cam c;
  c.enter("room3");
  EXPECT_EQ(rt::count<start>(), 1);
  EXPECT_EQ(existing<start>().x, 0);
  c.enter("rm_start");
  // Still one after a second room: the new room gets its own veil and the old one does not carry
  // over.
  EXPECT_EQ(rt::count<start>(), 1);
}

TEST(Camera, ShakeDecaysByThreeTenthsAFrameAndStaysWithinItsAmplitude) {
  Cam c;
  control* ctl = c.enter("room8");
  ctl->shake = 30;
  // Follows the expected strength. A frame shifts the view by at most the current strength and
  // then multiplies it by 0.7, so the first frame may use the full 30 and leaves 21. The resting
  // view of room8 is (0, -50), hence the + 50 below.
  double amp = 30;
  for (int k = 0; k < 10; ++k) {
    c.w->run();
    EXPECT_LE(std::abs(rt::view().x - 0), amp + 1e-9);
    EXPECT_LE(std::abs(rt::view().y + 50), amp + 1e-9);
    amp *= 0.7;
    EXPECT_NEAR(ctl->shake, amp, 1e-9);
  }
  EXPECT_LT(ctl->shake, 1);
  EXPECT_NEAR(ctl->shake, 30 * std::pow(0.7, 10), 1e-9);
  // The background layer moves with the shaken view.
  EXPECT_EQ(rt::rooms().background(0).x, rt::view().x);
}

TEST(Camera, ShakeMovesTheView) {
  Cam c;
  control* ctl = c.enter("room3");
  ctl->shake = 10;
  bool moved = false;
  // Tries three frames, since a single random shift may happen to be zero.
  for (int k = 0; k < 3; ++k) {
    c.w->run();
    moved = moved || rt::view().x != 0 || rt::view().y != 0;
  }
  EXPECT_TRUE(moved);
}

TEST(Camera, HueCyclesFrom152AndWrapsOnThe206thFrame) {
  Cam c;
  control* ctl = c.enter("room3");
  c.w->run(205);
  // The hue rises by 0.5 a frame: 152 + 205 * 0.5 = 254.5. The next step would reach 255 and goes
  // to 0 instead. From there a full cycle is 255 / 0.5 = 510 frames.
  EXPECT_DOUBLE_EQ(ctl->color, 254.5);
  c.w->run();
  EXPECT_DOUBLE_EQ(ctl->color, 0);
  c.w->run(510);
  EXPECT_DOUBLE_EQ(ctl->color, 0);  // a cycle of 510 frames
  EXPECT_EQ(rt::rooms().background(0).blend, rt::hsv(0, 255, 128));
}

TEST(Camera, HueOfRoom30StaysBetween152And217AndAHalfAndRestartsWithTheRoom) {
  Cam c;
  control* ctl = c.enter("room30");
  double lo = 1e9, hi = -1e9;
  for (int k = 0; k < 300; ++k) {
    c.w->run();
    lo = std::min(lo, ctl->color);
    hi = std::max(hi, ctl->color);
    // k counts from 0, so this is the 131st frame: 152 + 131 * 0.5 = 217.5. The next frame goes
    // back to 152 and not to 0.
    if (k == 130) {
      EXPECT_DOUBLE_EQ(ctl->color, 217.5);
    }
    if (k == 131) {
      EXPECT_DOUBLE_EQ(ctl->color, 152);  // a cycle of 132 frames
    }
  }
  EXPECT_DOUBLE_EQ(lo, 152);
  EXPECT_DOUBLE_EQ(hi, 217.5);
  ctl = c.enter("room30");
  EXPECT_EQ(ctl->color, 152);
}

TEST(Camera, LeafRoomsTakeTheirTintFromTheFirstFrame) {
  Cam c;
  // Replaces the room's default content before it is entered. The leaf tile changes the tint's
  // saturation and value but not its hue, and room8, which has no leaf, shows the usual tint
  // again.
  c.w->place["room3"] = [] {
    rt::create<control>(360, 0);
    rt::create<tile_leaf>(100, 100);
  };
  c.enter("room3");
  c.w->run();
  EXPECT_EQ(rt::rooms().background(0).blend, rt::hsv(152.5, 139, 132));
  c.enter("room8");
  c.w->run();
  EXPECT_EQ(rt::rooms().background(0).blend, rt::hsv(152.5, 255, 128));
}

TEST(Camera, FirstTutorialRoomZoomsOutOnce) {
  Cam c(768, 1024, 0);
  c.w->place["room46"] = [] {
    rt::create<control>(360, 0);
    // A zoom veil that waits, but is still too faint to ask for the zoom itself.
    start_tut* veil = rt::create<start_tut>(0, 0);
    veil->holding = 1;
    veil->alpha = 0;
  };
  control* ctl = c.enter("room46");
  EXPECT_EQ(ctl->dist_x, 450);
  EXPECT_EQ(ctl->dist_y, 350);
  // Without small_screen the view has to stay at its small starting size, however many frames
  // pass.
  c.w->run(20);
  EXPECT_EQ(rt::view().w, 360);
  EXPECT_EQ(rt::view().h, 640);
  EXPECT_EQ(rt::view().x, 360 - 450);
  EXPECT_EQ(rt::view().y, 350);
  ctl->small_screen = 1;
  for (int n = 1; n <= 31; ++n) {
    c.w->run();
    // The position trails the size by a frame: on zoom frame n the view is 12 * n larger but has
    // risen by 3.5 * (n - 1), so the first frame widens it without moving it.
    EXPECT_DOUBLE_EQ(rt::view().y, 350 - 3.5 * (n - 1)) << n;
    EXPECT_EQ(rt::view().w, 360 + 12 * n) << n;
    EXPECT_EQ(rt::view().h, 640 + 12 * n) << n;
    EXPECT_EQ(existing<start_tut>().holding, 1);
  }
  EXPECT_EQ(rt::count<tutorial_text>(), 0);
  c.w->run();  // the 32nd zoom frame
  // 350 - 3.5 * 31 = 241.5. In this frame the size is set to 576 x 1024, the veil is let go and
  // the caption appears; the position follows one frame later.
  EXPECT_DOUBLE_EQ(rt::view().y, 241.5);
  EXPECT_EQ(rt::view().x, 360 - 450);
  EXPECT_EQ(rt::view().w, 576);
  EXPECT_EQ(rt::view().h, 1024);
  EXPECT_EQ(existing<start_tut>().holding, 0);
  ASSERT_EQ(rt::count<tutorial_text>(), 1);
  const tutorial_text* caption = rt::first<tutorial_text>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "Tutorial");
  EXPECT_EQ(caption->x, 220);
  EXPECT_EQ(caption->y, 250);
  EXPECT_EQ(caption->triangle, 200);
  EXPECT_EQ(caption->font, 1);
  EXPECT_DOUBLE_EQ(caption->spd, 0.3);
  c.w->run();
  EXPECT_EQ(rt::view().x, 0);
  EXPECT_EQ(rt::view().y, 0);
  // Makes the veil wait again after the zoom is over. It has to be let go once more, with the view
  // unchanged.
  existing<start_tut>().holding = 1;
  c.w->run(10);
  EXPECT_EQ(rt::view().w, 576);
  EXPECT_EQ(rt::view().h, 1024);
  EXPECT_EQ(existing<start_tut>().holding, 0);
  EXPECT_EQ(rt::count<tutorial_text>(), 1);  // the caption is made once
}

TEST(Camera, ZoomAddsNoCaptionWhenOneIsShown) {
  Cam c(576, 1024, 0);
  c.w->place["room46"] = [] {
    rt::create<control>(360, 0);
    rt::create<tutorial_text>(0, 0);
  };
  control* ctl = c.enter("room46");
  ctl->small_screen = 1;
  // Longer than the 32 zoom frames, so the point where a caption would be made has passed.
  c.w->run(40);
  EXPECT_EQ(rt::count<tutorial_text>(), 1);
  // The zoom's own caption stands at x 220, so 0 shows that the one already there was kept.
  EXPECT_EQ(existing<tutorial_text>().x, 0);
}

TEST(Camera, WheelZoomsAboutTheTopLeftCornerExceptWhereTheSizeIsSet) {
  Cam c;
  control* ctl = c.enter("room8");
  EXPECT_EQ(ctl->wz, 16);
  // The height step keeps the view's shape: 16 of width goes with 16 * 1024 / 576, about 28.4, of
  // height.
  EXPECT_NEAR(ctl->hz, 16 * 1024 / 576.0, 1e-9);
  c.w->h->wheel(1);
  c.w->run();
  EXPECT_EQ(rt::view().w, 560);
  EXPECT_NEAR(rt::view().h, 1024 - ctl->hz, 1e-9);
  EXPECT_EQ(rt::view().x, 0);
  EXPECT_EQ(rt::view().y, -50);
  c.w->h->wheel(-1);
  c.w->run();
  c.w->h->wheel(-1);
  c.w->run();
  // One notch in and two out: 576 - 16 + 16 + 16 = 592.
  EXPECT_EQ(rt::view().w, 592);
  c.enter("room8");  // lasts for the visit only
  EXPECT_EQ(rt::view().w, 576);
  c.enter("room7");
  c.w->h->wheel(1);
  c.w->run();
  // In room7 the controller sets the size itself, so the wheel step leaves no trace and the width
  // stays at 619.
  EXPECT_EQ(rt::view().w, 619);
}

}  // namespace
