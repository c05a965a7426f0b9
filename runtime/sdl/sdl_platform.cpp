/*
 * Chooses how the desktop game draws and feeds its input. Opening sizes the window from the
 * desktop, tries a renderer that the machine seems able to run, and falls back to SDL's software
 * renderer when that one is missing or rejected. After that, each SDL event goes through one
 * translator, which turns window positions into screen fractions by way of the renderer's current
 * layout. Mouse and touch share a single pointer there, so each is ignored while the other holds
 * it.
 */
#include "runtime/sdl/sdl_platform.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "runtime/log.h"
#include "runtime/sdl/sdl_renderer.h"

namespace rt::sdl {

// Relies on SDL numbering letters, digits and function keys in unbroken runs, so an offset is
// enough: SDLK_c gives 'A' + 2, which is 'C'. Left and right modifiers give the same code, as do
// the two enter keys.
std::optional<int> key_code(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::f1 + (k - SDLK_F1);
  // SDL places keypad 0 after keypad 9, so this run starts at 1 and the zero needs its own case
  // below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key::numpad0 + 1 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return key::numpad0;
    case SDLK_BACKSPACE: return key::backspace;
    case SDLK_TAB: return key::tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return key::enter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return key::shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return key::control;
    case SDLK_LALT: case SDLK_RALT: return key::alt;
    case SDLK_ESCAPE: return key::escape;
    case SDLK_SPACE: return key::space;
    case SDLK_PAGEUP: return key::pageup;
    case SDLK_PAGEDOWN: return key::pagedown;
    case SDLK_END: return key::end;
    case SDLK_HOME: return key::home;
    case SDLK_LEFT: return key::left;
    case SDLK_UP: return key::up;
    case SDLK_RIGHT: return key::right;
    case SDLK_DOWN: return key::down;
    case SDLK_INSERT: return key::insert;
    case SDLK_DELETE: return key::del;
    case SDLK_KP_PLUS: return key::add;
    case SDLK_KP_MINUS: return key::subtract;
    case SDLK_KP_DIVIDE: return key::divide;
    default: return std::nullopt;
  }
}

// Height is settled first and width follows from it: a usable height of 1080 gives h = 1016 and w
// = 572.
void first_window_size(int dw, int dh, int& w, int& h) {
  // Leave room for the window's frame and title bar.
  h = std::max(320, dh - 64);
  w = std::max(180, static_cast<int>(h * 576.0 / 1024.0 + 0.5));
  // On a narrow desktop the width rules instead, even below the minimums above: dw = 400 gives 400
  // x 711. A dw of zero or less counts as unknown and sets no limit.
  if (dw > 0 && w > dw) {
    w = dw;
    h = static_cast<int>(w * 1024.0 / 576.0 + 0.5);
  }
}

namespace {
using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;
}  // namespace

bool has_gpu() {
#if defined(__linux__)
  // Without a render node no GPU driver is loaded; OpenGL would run on the processor.
  std::error_code ec;
  // With the error code passed in, a missing /dev/dri gives an empty walk instead of an exception,
  // and so the answer false. The rfind from position 0 is a prefix test: renderD128 matches, card0
  // does not.
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// Asks the current OpenGL context for its name, so call it right after creating the renderer,
// while that context is current. Whatever cannot be found out counts as false, which keeps the
// renderer.
bool draws_on_processor(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("swrast") != n.npos;
}

DesktopWindow::~DesktopWindow() {
  // The renderer draws into the window, so it goes first. Either may be null after a failed open.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool DesktopWindow::open(const char* title, std::string& error) {
  // If both display queries fail, this start value yields exactly 576 x 1024, since the sizing
  // takes 64 off the height.
  SDL_Rect usable{0, 0, 576, 1024 + 64};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  }
  int w = 576, h = 1024;
  first_window_size(usable.w, usable.h, w, h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 144, 256);
  // Drawing in software, the window's picture stays in memory and the display server shows it;
  // without this hint SDL would show it through OpenGL, emulated on the processor where there
  // is no GPU. SDL reads it when the window's picture is first made.
  // Only video drivers with a window picture of their own (X11, Windows, macOS) can do without
  // SDL's OpenGL-backed one; elsewhere (Wayland) that one is all there is.
  auto software_picture = [] {
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "x11" || driver == "windows" || driver == "cocoa") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  };
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) {
    // A renderer asked for by name (SDL_RENDER_DRIVER) is used as asked.
    if (std::string_view(asked) == "software") software_picture();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  } else if (!has_gpu()) {
    debug_log("window: no GPU to draw with; drawing in software");
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The emulation shows only once a context exists, so the renderer has to be made before it can
    // be turned down.
    if (renderer_ && draws_on_processor(renderer_)) {
      // OpenGL emulated on the processor costs several times what our own software drawing does.
      debug_log("window: the accelerated renderer runs on the processor; drawing in software");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    } else if (!renderer_) {
      debug_log(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
  }
  // Must be worked out before the fallback below, which also sets renderer_ and would otherwise
  // count as accelerated. A renderer asked for by name that could not be made ends up in that
  // fallback too.
  accelerated_ = renderer_ != nullptr && !(asked && std::string_view(asked) == "software");
  if (!renderer_) {
    software_picture();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

// Events use window units while the renderer lays out in output pixels, and the two differ on
// high-density displays: with a 576 wide window and a 1152 wide output, x = 288 becomes 576. The
// result is not clamped, so a point on the bars falls outside 0..1.
void EventTranslator::window_to_screen(double wx, double wy, double& fx, double& fy) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  renderer_.output_size(ow, oh);
  double ox = wx * ow / std::max(1, ww), oy = wy * oh / std::max(1, wh);
  renderer_.output_to_screen(ox, oy, fx, fy);
}

bool EventTranslator::handle(const SDL_Event& e) {
  double fx = 0, fy = 0;
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Nothing stays held while the window cannot hear the release.
        if (mouse_down_ || finger_) {
          input_.pointer_up(0, 0);
          mouse_down_ = false;
          finger_.reset();
        }
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      renderer_.targets_lost();
      break;
    case SDL_RENDER_DEVICE_RESET:
      renderer_.device_lost();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A right press is passed on at once and leaves the pointer's state alone, so it works
      // during a left drag too.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
        window_to_screen(e.button.x, e.button.y, fx, fy);
        input_.right_press(fx, fy);
        break;
      }
      // SDL can also report a touch as a mouse event under SDL_TOUCH_MOUSEID; dropping those keeps
      // one tap from counting twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
      window_to_screen(e.button.x, e.button.y, fx, fy);
      mouse_down_ = true;
      input_.pointer_down(fx, fy);
      break;
    case SDL_MOUSEMOTION:
      // Motion passes with no button held as well, so the game can follow a hovering mouse.
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      window_to_screen(e.motion.x, e.motion.y, fx, fy);
      input_.pointer_move(fx, fy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
      window_to_screen(e.button.x, e.button.y, fx, fy);
      mouse_down_ = false;
      input_.pointer_up(fx, fy);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (mouse_down_) break;
      if (e.type == SDL_FINGERDOWN && finger_) break;  // only the first finger counts
      // Moves and releases count only from the finger that began the press. A second finger still
      // down when the first lifts stays ignored until it touches anew.
      if (e.type != SDL_FINGERDOWN && (!finger_ || *finger_ != e.tfinger.fingerId)) break;
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      // Touch positions come as fractions of the window, so they are scaled to window units first:
      // 0.5 across 576 gives 288.
      window_to_screen(e.tfinger.x * ww, e.tfinger.y * wh, fx, fy);
      if (e.type == SDL_FINGERDOWN) {
        finger_ = e.tfinger.fingerId;
        input_.pointer_down(fx, fy);
      } else if (e.type == SDL_FINGERMOTION) {
        input_.pointer_move(fx, fy);
      } else {
        finger_.reset();
        input_.pointer_up(fx, fy);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      int dy = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      // Only the direction is kept, so a fast turn of 3 notches in one event still counts as one
      // step.
      if (dy != 0) input_.wheel(dy > 0 ? 1 : -1);
      break;
    }
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so holding a key gives a single key_down.
      if (e.key.repeat) break;
      if (auto k = key_code(e.key.keysym.sym)) input_.key_down(*k);
      break;
    case SDL_KEYUP:
      if (auto k = key_code(e.key.keysym.sym)) input_.key_up(*k);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace rt::sdl
