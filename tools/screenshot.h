// Screenshots for the headless runner: a renderer that draws into a picture in memory, and
// writes it as PNG.
#pragma once

#include <memory>
#include <string>

#include "runtime/draw.h"

class ScreenshotTarget {
 public:
  virtual ~ScreenshotTarget() = default;
  virtual rt::Renderer* renderer() = 0;
  virtual bool save(const std::string& png_path, std::string& error) = 0;
};

// nullptr (with a message in `error`) when this build cannot take screenshots.
std::unique_ptr<ScreenshotTarget> make_screenshot_target(int window_w, int window_h, std::string& error);
