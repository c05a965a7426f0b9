// vumbly-run: runs the game headless from the command line.
//
//   vumbly-run [--room NAME] [--data DIR] [--save DIR] [--seed N] [--frames N]
//              [--input FILE] [--trace KIND,KIND,...] [--every N]
//              [--screenshot FILE.png] [--window WxH]
//
// Starts the game as a player does (the splash first) or, with --room, as if the game had been
// started and had reached that room: the save is loaded and the persistent controller made, as
// the first room does, and then the room is entered. Prints one JSON line per traced frame, with
// the sound requests and the web pages asked for since the previous line. Plays no sound and
// opens no page. Exit 0 on success, 2 on a bad argument, an unknown room or kind, an input
// file that is missing, not a regular file or larger than 16 MB, or a save area (--save) that
// another copy of the game is using.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "runtime/textfile.h"
#include "state/constants.h"
#include "tools/screenshot.h"

namespace {

// The most an input file may hold: far more than any run's events.
constexpr std::size_t kMaxInputBytes = 16u << 20;

int usage_error(const std::string& msg) {
  std::cerr << "vumbly-run: " << msg << "\n";
  return 2;
}

bool parse_long(const std::string& s, long& out, long lo) {
  try {
    size_t used = 0;
    long v = std::stol(s, &used);
    if (used != s.size() || v < lo) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string room, data, save, input_file, trace_list, screenshot;
  long seed = 1, frames = 60, every = 0, win_w = kScreenWidth, win_h = kScreenHeight;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--room") { if (!value(room)) return usage_error("--room needs a name"); }
    else if (a == "--data") { if (!value(data)) return usage_error("--data needs a directory"); }
    else if (a == "--save") { if (!value(save)) return usage_error("--save needs a directory"); }
    else if (a == "--input") { if (!value(input_file)) return usage_error("--input needs a file"); }
    else if (a == "--trace") { if (!value(trace_list)) return usage_error("--trace needs kinds"); }
    else if (a == "--screenshot") { if (!value(screenshot)) return usage_error("--screenshot needs a file"); }
    else if (a == "--seed") { if (!value(v) || !parse_long(v, seed, 0)) return usage_error("--seed needs a number"); }
    else if (a == "--frames") { if (!value(v) || !parse_long(v, frames, 1)) return usage_error("--frames needs a number from 1"); }
    else if (a == "--every") { if (!value(v) || !parse_long(v, every, 1)) return usage_error("--every needs a number from 1"); }
    else if (a == "--window") {
      if (!value(v)) return usage_error("--window needs WxH");
      auto xpos = v.find('x');
      if (xpos == std::string::npos || !parse_long(v.substr(0, xpos), win_w, 1) || !parse_long(v.substr(xpos + 1), win_h, 1))
        return usage_error("--window needs WxH, e.g. 576x1024");
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: vumbly-run [--room NAME] [--data DIR] [--save DIR] [--seed N] [--frames N]\n"
                   "                  [--input FILE] [--trace KIND,...] [--every N] [--screenshot FILE.png] [--window WxH]\n";
      return 0;
    } else {
      return usage_error("unknown argument '" + a + "'");
    }
  }

  std::vector<rt::ScriptEvent> events;
  if (!input_file.empty()) {
    std::string text;
    switch (rt::read_file_limited(input_file, kMaxInputBytes, text)) {
      case rt::ReadStatus::ok: break;
      case rt::ReadStatus::too_large:
        return usage_error("input file '" + input_file + "' is larger than 16 MB");
      case rt::ReadStatus::missing:
      case rt::ReadStatus::failed:
        if (std::error_code ec; std::filesystem::exists(input_file, ec) && !std::filesystem::is_regular_file(input_file, ec))
          return usage_error("input file '" + input_file + "' is not a regular file");
        return usage_error("cannot read input file '" + input_file + "'");
    }
    std::string err;
    auto parsed = rt::parse_input_script(text, err);
    if (!parsed) return usage_error(input_file + ": " + err);
    events = std::move(*parsed);
  }

  std::vector<std::string> kinds;
  if (!trace_list.empty()) {
    std::stringstream ss(trace_list);
    std::string k;
    while (std::getline(ss, k, ',')) {
      if (k.empty()) continue;
      kinds.push_back(k);
    }
  }

  rt::HarnessOptions opts;
  opts.data_dir = data;
  opts.save_dir = save;
  opts.seed = static_cast<std::uint64_t>(seed);
  opts.window_w = static_cast<int>(win_w);
  opts.window_h = static_cast<int>(win_h);
  rt::Harness h(vumbly_setup, opts);
  // A save area of the caller's is the game's save area like any other: one copy at a time.
  if (!save.empty() && !lock_save_area())
    return usage_error("the save area '" + save + "' is in use by another copy of the game");
  for (const auto& k : kinds)
    if (rt::kind_find(k) < 0) return usage_error("unknown kind '" + k + "'");

  std::unique_ptr<ScreenshotTarget> shot;
  if (!screenshot.empty()) {
    std::string err;
    shot = make_screenshot_target(static_cast<int>(win_w), static_cast<int>(win_h), err);
    if (!shot) return usage_error(err);
    h.set_renderer(shot->renderer());
  }

  bool entered = room.empty() ? h.enter(0) : h.start(room, vumbly_start_up);
  if (!entered) return usage_error("unknown room '" + room + "'");

  std::multimap<long, rt::ScriptEvent> by_frame;
  for (const auto& e : events) by_frame.emplace(e.frame, e);
  for (long f = 1; f <= frames; ++f) {
    auto range = by_frame.equal_range(f);
    for (auto it = range.first; it != range.second; ++it) h.apply(it->second);
    h.run(1);
    if ((every > 0 && f % every == 0) || f == frames) std::cout << h.line(kinds).dump() << "\n";
  }
  std::cout.flush();
  if (shot) {
    std::string err;
    if (!shot->save(screenshot, err)) return usage_error(err);
  }
  return 0;
}
