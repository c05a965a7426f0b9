/*
 * Stands in for screenshot support by refusing each request with a message.
 */
#include "tools/screenshot.h"

std::unique_ptr<ScreenshotTarget> make_screenshot_target(int, int, std::string& error) {
  error = "screenshots need the desktop backend, which this build does not have yet";
  return nullptr;
}
