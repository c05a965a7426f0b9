// The desktop window's events as the game's input: one pointer (left button or first finger),
// keys and the wheel; closing the window ends the game.
#include <gtest/gtest.h>

#include <string>

#include "app/setup.h"
#include "levels/editor.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "runtime/sdl/sdl_platform.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using rt::sdl::EventTranslator;

// A left-button or motion event at window pixel (x, y), from the mouse `which`.
SDL_Event mouse_event(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::start_sdl();
    window = SDL_CreateWindow("test", 0, 0, 576, 1024, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    renderer = rt::sdl::make_renderer(sdl, false);
    rt::FrameSetup fs;
    renderer->begin_frame(fs);
    renderer->begin_gui();
    renderer->end_frame();
  }
  void TearDown() override {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
  }
  SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) { return mouse_event(type, x, y, which); }
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::sdl::SdlRenderer> renderer;
  rt::InputCollector input;
};

TEST_F(InputTest, MouseIsThePointer) {
  EventTranslator t(input, *renderer, window);
  // A true result means the game goes on. Pixel (288, 256) of 576 x 1024 becomes (0.5, 0.25).
  EXPECT_TRUE(t.handle(mouse(SDL_MOUSEBUTTONDOWN, 288, 256)));
  auto f = input.take();
  EXPECT_TRUE(f.pressed);
  EXPECT_NEAR(f.fx, 0.5, 1e-6);
  EXPECT_NEAR(f.fy, 0.25, 1e-6);
  t.handle(mouse(SDL_MOUSEMOTION, 576, 1024));
  f = input.take();
  EXPECT_TRUE(f.held);
  EXPECT_NEAR(f.fx, 1.0, 1e-6);
  t.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
  f = input.take();
  EXPECT_TRUE(f.released);
  EXPECT_FALSE(input.take().held);
}

TEST_F(InputTest, FirstFingerIsThePointerAndTouchMouseEchoesAreIgnored) {
  EventTranslator t(input, *renderer, window);
  t.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  t.handle(mouse(SDL_MOUSEBUTTONDOWN, 500, 900, SDL_TOUCH_MOUSEID));  // SDL's echo of the touch
  t.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                    // a second finger
  auto f = input.take();
  EXPECT_TRUE(f.pressed);
  EXPECT_NEAR(f.fx, 0.25, 1e-6);
  EXPECT_NEAR(f.fy, 0.5, 1e-6);
  t.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));  // not the pointer's finger
  EXPECT_FALSE(input.take().released);
  t.handle(finger(SDL_FINGERMOTION, 7, 0.3f, 0.6f));
  t.handle(finger(SDL_FINGERUP, 7, 0.3f, 0.6f));
  f = input.take();
  EXPECT_TRUE(f.released);
  EXPECT_NEAR(f.fx, 0.3, 1e-6);
}

TEST_F(InputTest, KeysWheelAndClosing) {
  EventTranslator t(input, *renderer, window);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_UP;
  t.handle(k);
  k.key.repeat = 1;  // held keys repeat; that is no new press
  t.handle(k);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // Two notches in one event are reported as -1: the direction counts, not the distance.
  w.wheel.y = -2;
  t.handle(w);
  auto f = input.take();
  EXPECT_EQ(f.keys_pressed.count(rt::key::up), 1u);
  EXPECT_EQ(f.wheel, -1);
  EXPECT_EQ(input.take().keys_held.count(rt::key::up), 1u);
  k.type = SDL_KEYUP;
  t.handle(k);
  EXPECT_EQ(input.take().keys_released.count(rt::key::up), 1u);
  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_FALSE(t.handle(q));
}

TEST(KeyCodes, SdlKeysMapToTheGamesCodes) {
  using rt::sdl::key_code;
  struct Case { SDL_Keycode sdl; int code; };
  // SDL names letter keys by their lower-case character while the game's codes use the capital,
  // and right shift shares the general shift code.
  for (Case c : {Case{SDLK_a, 'A'}, Case{SDLK_z, 'Z'}, Case{SDLK_7, '7'}, Case{SDLK_SPACE, rt::key::space},
                 Case{SDLK_RETURN, rt::key::enter}, Case{SDLK_ESCAPE, rt::key::escape}, Case{SDLK_LEFT, rt::key::left},
                 Case{SDLK_DOWN, rt::key::down}, Case{SDLK_F1, rt::key::f1}, Case{SDLK_F12, rt::key::f12},
                 Case{SDLK_KP_0, rt::key::numpad0}, Case{SDLK_KP_9, rt::key::numpad9}, Case{SDLK_RSHIFT, rt::key::shift}})
    EXPECT_EQ(key_code(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
  EXPECT_FALSE(key_code(SDLK_CAPSLOCK).has_value());
}

// Every key the game reads, as the desktop's keyboard gives it and as the runner's input names it.
TEST(KeyCodes, EveryKeyTheGameReadsHasADesktopKeyAndARunnerName) {
  using rt::sdl::key_code;
  struct Case { SDL_Keycode sdl; const char* name; int code; };
  for (Case c : {Case{SDLK_UP, "up", rt::key::up}, Case{SDLK_DOWN, "down", rt::key::down},
                 Case{SDLK_LEFT, "left", rt::key::left}, Case{SDLK_RIGHT, "right", rt::key::right},
                 Case{SDLK_SPACE, "space", rt::key::space}, Case{SDLK_RETURN, "enter", rt::key::enter},
                 Case{SDLK_KP_ENTER, "enter", rt::key::enter}, Case{SDLK_DELETE, "delete", rt::key::del},
                 Case{SDLK_HOME, "home", rt::key::home}, Case{SDLK_PAGEUP, "pageup", rt::key::pageup},
                 Case{SDLK_KP_PLUS, "add", rt::key::add}, Case{SDLK_KP_MINUS, "subtract", rt::key::subtract},
                 Case{SDLK_KP_DIVIDE, "divide", rt::key::divide}, Case{SDLK_a, "a", 'A'}, Case{SDLK_q, "q", 'Q'},
                 Case{SDLK_0, "0", '0'}, Case{SDLK_9, "9", '9'}}) {
    EXPECT_EQ(key_code(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(rt::key_from_name(c.name), c.code) << c.name;
    EXPECT_EQ(rt::key_from_name(rt::key_name(c.code)), c.code) << c.name;
  }
}

// A game headless but drawn into a hidden window of its own size, whose SDL events reach the
// game as the desktop's do.
class DesktopGameTest : public ::testing::Test {
 protected:
  void open(int w, int h) {
    sdltest::start_sdl();
    window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    renderer = rt::sdl::make_renderer(sdl, false);
    rt::HarnessOptions o;
    o.window_w = w;
    o.window_h = h;
    rt::debug_log_set_quiet(true);
    harness = std::make_unique<rt::Harness>(vumbly_setup, o);
    harness->set_renderer(renderer.get());
    events = std::make_unique<EventTranslator>(input, *renderer, window);
  }
  void TearDown() override {
    events.reset();
    harness.reset();
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
  }
  // Hands what the window's events made of this frame's input to the game, then runs the frame.
  void frame() {
    const rt::InputFrame f = input.take();
    const double x = f.fx * kScreenWidth, y = f.fy * kScreenHeight;
    if (f.pressed) harness->press(x, y);
    else if (f.held) harness->move(x, y);
    if (f.released) harness->release(x, y);
    for (int k : f.keys_pressed) harness->key(k);
    harness->run(1);
  }
  void mouse(Uint32 type, int x, int y) { events->handle(mouse_event(type, x, y)); }
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::sdl::SdlRenderer> renderer;
  std::unique_ptr<rt::Harness> harness;
  rt::InputCollector input;
  std::unique_ptr<EventTranslator> events;
};

// In the level editor a click makes a piece where the pointer is, whatever the window's size:
// the piece's corner is the pointer's place in the room, snapped down to half a cell. The editor's
// view shows the room at half size, 260 pixels left of and 60 above the level frame.
TEST_F(DesktopGameTest, AnEditorPieceLandsUnderTheMouse) {
  struct Case { int w, h, mx, my; double x, y; };
  for (Case c : {Case{576, 1024, 300, 300, 324, 540},    // (300, 300) on the screen: room (340, 540)
                 Case{768, 1024, 500, 400, 540, 729},    // bars of 96 pixels: screen (404, 400)
                 Case{572, 1016, 298, 298, 324, 540},    // a little smaller than the screen
                 Case{576, 1280, 300, 428, 324, 540}}) { // bars of 128 pixels above and below
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    TearDown();
    window = nullptr;
    sdl = nullptr;
    open(c.w, c.h);
    ASSERT_TRUE(harness->start(kEditorRoomName, vumbly_start_up));
    frame();
    mouse(SDL_MOUSEBUTTONDOWN, c.mx, c.my);
    frame();
    mouse(SDL_MOUSEMOTION, c.mx + 1, c.my + 1);
    frame();
    mouse(SDL_MOUSEBUTTONUP, c.mx + 1, c.my + 1);
    frame();
    frame();
    const drag* piece = rt::first<drag>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->x, c.x);
    EXPECT_EQ(piece->y, c.y);
    EXPECT_EQ(piece->grabbed, 0);  // dropped inside the level frame
  }
}

TEST_F(DesktopGameTest, KeypadSlashGoesToTheThirdLevelSelect) {
  open(576, 1024);
  ASSERT_TRUE(harness->start("room45", vumbly_start_up));
  frame();
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_KP_DIVIDE;
  events->handle(k);
  frame();
  frame();
  EXPECT_EQ(rt::room_name(), "rm_level_select3");
}

TEST(WindowSize, FirstWindowFitsTheDesktopHeight) {
  int w = 0, h = 0;
  // The height is the desktop's less 64, and the width follows at 576:1024: 1016 * 576 / 1024 =
  // 571.5, rounded to 572.
  rt::sdl::first_window_size(1920, 1080, w, h);
  EXPECT_EQ(h, 1016);
  EXPECT_EQ(w, 572);
  rt::sdl::first_window_size(400, 2000, w, h);  // a narrow desktop: the width limits it
  EXPECT_EQ(w, 400);
  // 400 * 1024 / 576 = 711.1, rounded to 711.
  EXPECT_EQ(h, 711);
}

}  // namespace
