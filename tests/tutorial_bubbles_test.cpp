// The tutorial's speech bubbles: typing, fade-in, hold, fade-out and what each one's end does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/assets.h"

#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "play/camera.h"
#include "tests/existing.h"
#include "tutorial_world.h"

using tuttest::World;

namespace {

// Null once the bubble has faded away, and in room47 too, where a gui_text_tri is made instead. A
// bubble destroys itself during a run, so the tests call this again after running rather than keep
// the pointer.
gui_text* bubble() { return rt::first<gui_text>(); }

}  // namespace

TEST(TutorialBubble, TypesThreeTenthsOfACharacterAFrame) {
  World w;
  ASSERT_TRUE(w.enter("room_plain"));
  spawn_text("Swipe to Move", 0.3, 100, 200, 30);
  ASSERT_NE(bubble(), nullptr);
  struct Case { int frames; const char* shown; };
  // 0.3 added ten times makes 3 whole characters, not 2.
  const Case cases[] = {{3, ""}, {4, "S"}, {7, "Sw"}, {10, "Swi"}, {43, "Swipe to Mov"}, {44, "Swipe to Move"}};
  // The frames in the table count from the spawn and must rise; each pass runs just the difference
  // (3, 1, 3, 3, 33, 1). At 0.3 a frame, 43 frames give 12.9, so 12 characters show, and the 44th
  // passes 13.
  int done = 0;
  for (const Case& c : cases) {
    w.run(c.frames - done);
    done = c.frames;
    EXPECT_EQ(bubble()->print, c.shown) << "after " << c.frames << " frames";
  }
  EXPECT_EQ(bubble()->next, 1);  // the completing frame already counts toward the hold
}

TEST(TutorialBubble, CountsANoBreakSpaceAsOneCharacter) {
  World w;
  ASSERT_TRUE(w.enter("room_plain"));
  // U+00A0 takes two bytes in UTF-8, so this text is four bytes long but three characters, typed
  // in three frames at speed 1. Counting bytes would give 4 and could cut the last character in
  // half.
  auto* b = static_cast<gui_text*>(spawn_text("ab\u00A0", 1, 0, 0, 0));
  EXPECT_EQ(b->text_length, 3);
  w.run(3);
  EXPECT_EQ(b->print, "ab\u00A0");
  EXPECT_EQ(text_prefix("a\u00A0b", 2), "a\u00A0");
  EXPECT_EQ(text_prefix("abc", 0), "");
  // A count beyond the end gives the whole text.
  EXPECT_EQ(text_prefix("abc", 9), "abc");
}

TEST(TutorialBubble, FadesInAtATenthOfItsSpeedAndSettlesAtOne) {
  World w;
  ASSERT_TRUE(w.enter("room_plain"));
  spawn_text("This is the 'Gate of Light'", 0.3, 0, 0, 360);
  // The speed of 0.3 adds 0.03 of alpha a frame: 0.99 after 33 frames, 1.02 after 34, then exactly
  // 1. The sums are compared with a tolerance, the settled value without one.
  w.run(33);
  ASSERT_NE(bubble(), nullptr);
  EXPECT_NEAR(bubble()->alpha, 0.99, 1e-9);
  w.run(1);
  EXPECT_NEAR(bubble()->alpha, 1.02, 1e-9);  // overshoots once
  w.run(1);
  EXPECT_EQ(bubble()->alpha, 1);
}

TEST(TutorialBubble, HoldsSixtyFramesThenFadesOutInTwenty) {
  World w;
  ASSERT_TRUE(w.enter("room_plain"));
  spawn_text("This is the 'Gate of Light'", 0.3, 0, 0, 360);  // 27 characters: 90 frames
  // The hold's first frame is the one that completes the text, frame 90, so its 60th is frame 149.
  // This stops at 148, the last frame at full alpha.
  w.run(90 + 58);
  ASSERT_NE(bubble(), nullptr);
  EXPECT_EQ(bubble()->alpha, 1);
  EXPECT_EQ(bubble()->hold_done, 0);
  w.run(1);  // the hold's 60th frame: the fade begins
  EXPECT_EQ(bubble()->hold_done, 1);
  EXPECT_NEAR(bubble()->alpha, 0.95, 1e-9);
  // Each fading frame takes 0.05: alpha is about 0.05 after these 18 and reaches nothing on the
  // next, frame 168.
  w.run(18);
  ASSERT_NE(bubble(), nullptr);
  w.run(1);
  EXPECT_EQ(bubble(), nullptr);
  EXPECT_FALSE(rt::exists<start_tut>());  // the view is 1024 high: no zoom veil
  EXPECT_FALSE(rt::exists<swipe>());
  EXPECT_EQ(game_state.main_tut, 0);
}

TEST(TutorialBubble, EndingWhileTheViewIsZoomedInMakesTheZoomVeil) {
  World w;
  ASSERT_TRUE(w.enter("room46"));  // its view is 360 x 640
  spawn_text("Hi", 0.3, 40, 60, 140);  // 7 frames to type
  w.run(7 + 58);
  EXPECT_FALSE(rt::exists<start_tut>());
  // The veil comes with the first fading frame, 7 + 59 = 66, while the bubble is still there, and
  // takes the bubble's position.
  w.run(1);
  ASSERT_EQ(rt::count<start_tut>(), 1);
  const start_tut* veil = rt::first<start_tut>();
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->x, 40);
  EXPECT_EQ(veil->y, 60);
  EXPECT_EQ(veil->begin_due, 1);  // taken by the veil on its first step
  w.run(19);
  EXPECT_EQ(bubble(), nullptr);
  EXPECT_EQ(rt::count<start_tut>(), 1);  // made once only
  EXPECT_EQ(existing<start_tut>().del_start, 1);
  EXPECT_EQ(game_state.main_tut, 0);  // the greeting ends with main_tut still 0
}

TEST(TutorialBubble, TheGateBubbleEndsInTheSwipeBubble) {
  World w;
  w.place["room_plain"] = [] { rt::create<vumble_tut>(200, 700); };
  ASSERT_TRUE(w.enter("room_plain"));
  game_state.main_tut = 1;
  spawn_text("Hi", 0.3, 0, 0, 360);
  // Typing ends on frame 7, the fade starts 59 frames later and the bubble goes 19 after that. The
  // next bubble must be made on that same frame 85, so the count of one is the new bubble alone.
  w.run(7 + 59 + 19);
  ASSERT_EQ(rt::count<gui_text>(), 1);
  const gui_text* next = bubble();
  EXPECT_EQ(next->text, "Swipe to Move");
  EXPECT_EQ(next->x, 150);
  EXPECT_EQ(next->y, 560);
  EXPECT_EQ(next->triangle, 30);
  EXPECT_EQ(next->spd, 0.3);
  EXPECT_EQ(game_state.main_tut, 2);
}

TEST(TutorialBubble, TheSwipeBubbleMakesOneHandOnceTyped) {
  World w;
  ASSERT_TRUE(w.enter("room_plain"));
  game_state.main_tut = 2;
  spawn_text("Swipe to Move", 0.3, 0, 0, 30);
  w.run(43);
  EXPECT_FALSE(rt::exists<swipe>());
  w.run(1);
  ASSERT_EQ(rt::count<swipe>(), 1);
  EXPECT_EQ(existing<swipe>().xstart, 50);
  EXPECT_EQ(existing<swipe>().ystart, 800);
  // The bubble would be gone by frame 44 + 59 + 19 = 122; running to 144 covers the rest of its
  // hold, its fade and its end, none of which may add a second hand.
  w.run(100);
  EXPECT_EQ(rt::count<swipe>(), 1);
  EXPECT_EQ(game_state.main_tut, 2);  // its end raises nothing
}

TEST(TutorialBubble, InRoom47TheBubbleHasItsPointerOnTopAndHoldsNinetyFrames) {
  World w;
  // With main_tut at 2, a typed bubble makes a hand in room_plain. Here one already stands in the
  // room, so the final count shows that no other was added.
  w.place["room47"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room47"));
  game_state.main_tut = 2;
  rt::Instance* made = spawn_text("Collect Rube To Open The Gate", 0.3, 40, 680, 420);
  ASSERT_EQ(made, rt::first<gui_text_tri>());
  EXPECT_FALSE(rt::exists<gui_text>());
  EXPECT_EQ(tuttest::typing_frames(29), 97);
  // 29 characters at 0.3 need 97 frames. Frame 97 is the hold's first, so the 90th is 186; this
  // stops one short of it.
  w.run(97 + 88);
  EXPECT_EQ(existing<gui_text_tri>().alpha, 1);
  w.run(1);
  EXPECT_NEAR(existing<gui_text_tri>().alpha, 0.95, 1e-9);
  w.run(19);
  EXPECT_FALSE(rt::exists<gui_text_tri>());
  EXPECT_EQ(rt::count<swipe>(), 1);  // the loader's hand is the only one
}

namespace {

// Records the pictures and rectangles drawn on a frame.
struct Recorder : rt::NullRenderer {
  struct Sprite { int spr; double x, y, xs, ys, alpha; };
  struct Rect { double x1, y1, x2, y2, alpha; };
  std::vector<Sprite> sprites;
  std::vector<Rect> rects;
  std::vector<std::string> texts;
  void sprite(int spr, int, double x, double y, double xs, double ys, double, rt::Colour, double a) override {
    sprites.push_back({spr, x, y, xs, ys, a});
  }
  void rectangle(double x1, double y1, double x2, double y2, rt::Colour, double a, bool) override {
    rects.push_back({x1, y1, x2, y2, a});
  }
  // The view is copied into a string, as the text it points to need not outlive the call.
  void text(double, double, std::string_view t, const rt::TextStyle&) override { texts.emplace_back(t); }
  // Keeps the order of drawing, which the room49 test relies on to tell the button from its hit
  // picture.
  std::vector<Sprite> of(const char* name) const {
    std::vector<Sprite> out;
    for (const Sprite& s : sprites)
      if (s.spr == rt::spr(name)) out.push_back(s);
    return out;
  }
};

}  // namespace

TEST(TutorialBubble, ThePointerHangsBelowTheBoxOrStandsFlippedOnTop) {
  for (const char* room : {"room_plain", "room47"}) {
    World w;
    ASSERT_TRUE(w.enter(room));
    rt::Instance* made = spawn_text("Hi", 0.3, 40, 680, 420);
    // The room decides which class is made, so the box height is read through the base that both
    // share.
    const typed_text* b = dynamic_cast<const typed_text*>(made);
    ASSERT_NE(b, nullptr);
    w.run(10);
    Recorder rec;
    // Recording covers a single frame, the 11th, so each picture is counted once and alpha is 11 x
    // 0.03 = 0.33. The renderer is taken off again because rec is destroyed before the world that
    // would still point to it.
    w.h->set_renderer(&rec);
    w.run(1);
    w.h->set_renderer(nullptr);
    auto pointer = rec.of("gui_box");
    ASSERT_EQ(pointer.size(), 1u) << room;
    EXPECT_EQ(pointer[0].x, 40 + 420) << room;
    const bool on_top = std::string(room) == "room47";
    EXPECT_EQ(pointer[0].y, on_top ? 680 : 680 + b->boxheight) << room;
    EXPECT_EQ(pointer[0].ys, on_top ? -1 : 1) << room;
    EXPECT_NEAR(pointer[0].alpha, 0.33, 1e-9) << room;
    EXPECT_NE(std::find(rec.texts.begin(), rec.texts.end(), "Hi"), rec.texts.end()) << room;
  }
}

TEST(TutorialBubble, TheCaptionInRoom49DimsTheScreenToSevenTenthsAndShowsItsButton) {
  World w;
  ASSERT_TRUE(w.enter("room49"));
  spawn_tutorial_text("Done", 0.3, 65, 400, 0, 0);
  w.run(40);
  Recorder rec;
  w.h->set_renderer(&rec);
  w.run(1);
  w.h->set_renderer(nullptr);
  // Stops the test before front() is called on an empty list, which is undefined. The dimming has
  // to be the first rectangle drawn.
  ASSERT_FALSE(rec.rects.empty());
  EXPECT_NEAR(rec.rects.front().alpha, 0.7, 1e-9);
  EXPECT_EQ(rec.rects.front().x2, 576);
  EXPECT_EQ(rec.rects.front().y2, 1024);
  auto circle = rec.of("gui_circle_sprite");
  ASSERT_EQ(circle.size(), 2u);  // the button, then its hit picture, drawn invisible
  EXPECT_EQ(circle[0].x, 288);
  EXPECT_EQ(circle[0].y, 550);
  EXPECT_NEAR(circle[0].alpha, 1, 1e-9);
  EXPECT_EQ(circle[1].alpha, 0);
  ASSERT_EQ(rec.of("gui_next").size(), 1u);
  EXPECT_EQ(rec.of("gui_next")[0].x, 293);
  EXPECT_TRUE(rec.of("gui_box").empty());  // a caption has no pointer

  World elsewhere;
  ASSERT_TRUE(elsewhere.enter("room47"));
  // A caption outside room49 draws neither the dimming nor the button, so both depend on the room
  // and not on the caption alone.
  spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 1);
  elsewhere.run(40);
  Recorder plain;
  elsewhere.h->set_renderer(&plain);
  elsewhere.run(1);
  elsewhere.h->set_renderer(nullptr);
  EXPECT_TRUE(plain.rects.empty());
  EXPECT_TRUE(plain.of("gui_next").empty());
}
