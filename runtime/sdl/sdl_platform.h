// The desktop window and its events: a resizable window that first fits the desktop's height,
// the accelerated renderer where there is a GPU (our own software drawing otherwise, and where
// OpenGL would only be emulated on the processor), and the translation of
// SDL's mouse, touch, key and wheel events into the game's one pointer, keys and wheel.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "runtime/input.h"

namespace rt::sdl {

class SdlRenderer;

// The game's key code for an SDL key, if the game knows the key.
std::optional<int> key_code(SDL_Keycode k);

// The window size for a desktop whose usable area is dw x dh: as tall as fits, 576 : 1024.
void first_window_size(int dw, int dh, int& w, int& h);

// Whether the machine has a GPU to draw with (on Linux: a DRM render node).
bool has_gpu();
// Whether an accelerated renderer is OpenGL emulated on the processor (llvmpipe and the like).
bool draws_on_processor(SDL_Renderer* r);

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and its renderer; false with a message when there is no display.
  bool open(const char* title, std::string& error);
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool accelerated() const { return accelerated_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
};

// Turns SDL events into the game's input. The pointer is the left mouse button or the first
// finger on a touch screen; positions become fractions of the shown screen.
class EventTranslator {
 public:
  EventTranslator(InputCollector& input, SdlRenderer& renderer, SDL_Window* window)
      : input_(input), renderer_(renderer), window_(window) {}
  // Handles one event; false when the player closed the window.
  bool handle(const SDL_Event& e);

 private:
  void window_to_screen(double wx, double wy, double& fx, double& fy) const;

  InputCollector& input_;
  SdlRenderer& renderer_;
  SDL_Window* window_;
  std::optional<SDL_FingerID> finger_;
  bool mouse_down_ = false;
};

}  // namespace rt::sdl
