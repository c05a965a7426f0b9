// vumbly-corpus: records the game's behaviour over a fixed set of headless runs, and compares
// two recordings.
//
//   vumbly-corpus record DIR [FILTER]   every run (or those whose name holds FILTER) into DIR
//   vumbly-corpus compare OLD NEW       exit 0 when every run traced the same, 1 otherwise
//   vumbly-corpus list                  the runs' names
//
// A run is one fresh game with seed 1: every room for 600 frames (with a save that has reached
// level 30 and finished the tutorial; the first rooms also with a new player's save; a few rooms
// at other window shapes), every level and tutorial room played to its end by its solution, and
// a few walks through the menus. Each run writes one JSON line of the harness trace (every
// instance, game_state, sounds and pages asked for) every few frames. `compare` reads numbers by
// value, so 5 and 5.0 are the same.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/constants.h"
#include "state/game_state.h"
#include "tools/author/levelfile.h"
#include "tools/author/player.h"
#include "tools/author/rooms.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

enum class Save { none, reached30 };

// One fresh game: its own save area, seed 1, a window shape, and a recorder.
class Run {
 public:
  Run(Save save, int w = kScreenWidth, int h = kScreenHeight) {
    game_state = GameState{};
    rt::HarnessOptions o;
    o.window_w = w;
    o.window_h = h;
    h_ = std::make_unique<rt::Harness>([](rt::Game& g) { vumbly_setup(g); }, o);
    if (save == Save::reached30)
      std::ofstream(h_->save_dir() + "/game.ini")
          << "[count]\ncount=30\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n[mian_tut]\nmian_tut=1\n";
  }
  rt::Harness& h() { return *h_; }

  bool start(const std::string& room) {
    if (room == room_of(RoomKind::intro).name) return h_->enter(0);
    return h_->start(room, vumbly_start_up);
  }
  // Runs frames, writing a line every `every` frames.
  void run(int frames) {
    for (int f = 0; f < frames; ++f) {
      h_->run(1);
      after_frame();
    }
  }
  void after_frame() {
    if (h_->frame() % every == 0) lines.push_back(h_->line({}).dump());
  }
  // A tap at a point of the screen: press and release there, a frame each.
  void tap(double x, double y) {
    h_->press(x, y);
    run(1);
    h_->release(x, y);
    run(1);
  }
  // A tap on the first instance of `kind` that `pick` accepts, at its place in the room.
  bool tap_room_instance(const std::string& kind, const std::function<bool(const nlohmann::json&)>& pick) {
    const nlohmann::json t = h_->trace({kind});
    const auto& v = t["view"];
    for (const auto& i : t["instances"]) {
      if (i["kind"] != kind || !pick(i)) continue;
      const double sx = (i["x"].get<double>() - v["x"].get<double>()) * kScreenWidth / v["w"].get<double>();
      const double sy = (i["y"].get<double>() - v["y"].get<double>()) * kScreenHeight / v["h"].get<double>();
      tap(sx, sy);
      return true;
    }
    return false;
  }
  bool tap_gui_instance(const std::string& kind) {
    const nlohmann::json t = h_->trace({kind});
    for (const auto& i : t["instances"])
      if (i["kind"] == kind) {
        tap(i["x"].get<double>(), i["y"].get<double>());
        return true;
      }
    return false;
  }

  int every = 10;
  std::vector<std::string> lines;

 private:
  std::unique_ptr<rt::Harness> h_;
};

double field(const nlohmann::json& inst, const char* name) {
  const auto& f = inst["fields"];
  return f.contains(name) && f[name].is_number() ? f[name].get<double>() : -1;
}

// Plays a level or tutorial room to its end by its hint file (or the solver's solution).
std::string play_room(Run& r, const RoomRecord& room) {
  std::string err;
  auto lv = author::load_level_file(kData + "/" + room.level_file, room, err);
  if (!lv) return err;
  const bool level = room.kind == RoomKind::level;
  std::vector<author::Dir> moves;
  if (level && room.has_hint()) {
    auto hint = author::read_hint_file(kData + "/" + room.hint_file, err);
    if (!hint) return err;
    moves = *hint;
  } else {
    moves = author::solve(lv->board, level ? author::up : author::first_move(room)).moves;
  }
  author::GamePlayer p(r.h());
  p.after_frame = [&r] { r.after_frame(); };
  for (int f = 0; f < 4000 && !p.square(); ++f) r.run(1);
  const int pace = level && author::options_of(room).has_goal_timer ? 120 : 0;
  std::string result = p.play(moves, author::crossings(lv->board, moves), pace);
  r.run(120);
  return result;
}

struct Entry {
  std::string name;
  std::function<void(std::unique_ptr<Run>&)> body;  // makes the run and plays it
};

std::vector<Entry> corpus() {
  std::vector<Entry> out;
  // Every room, as reached by a player who has got to level 30.
  {
    Run probe(Save::none);
    for (int i = 0; i < probe.h().game().rooms().count(); ++i) {
      const std::string name = probe.h().game().rooms().at(i).name;
      out.push_back({"rooms/" + name, [name](std::unique_ptr<Run>& r) {
                       r = std::make_unique<Run>(Save::reached30);
                       if (r->start(name)) r->run(600);
                     }});
    }
  }
  // The first rooms as a new player meets them.
  for (const char* name : {"room_game_intro", "rm_start", "room46", "room47", "room49"})
    out.push_back({std::string("rooms/") + name + "@new", [name](std::unique_ptr<Run>& r) {
                     r = std::make_unique<Run>(Save::none);
                     if (r->start(name)) r->run(name == std::string("room46") ? 1500 : 600);
                   }});
  // Other window shapes.
  for (const char* name : {"rm_start", "rm_level_select1", "room45", "room67"})
    for (auto [w, h] : {std::pair{768, 1024}, std::pair{576, 1280}})
      out.push_back({std::string("rooms/") + name + "@" + std::to_string(w) + "x" + std::to_string(h),
                     [name, w, h](std::unique_ptr<Run>& r) {
                       r = std::make_unique<Run>(Save::reached30, w, h);
                       if (r->start(name)) r->run(600);
                     }});
  // Every level and tutorial room played to its end.
  for (const RoomRecord* room : author::rooms()) {
    const bool tutorial = room->kind == RoomKind::tutorial;
    if (room->kind != RoomKind::level && !tutorial) continue;
    out.push_back({std::string("play/") + room->name, [room, tutorial](std::unique_ptr<Run>& r) {
                     r = std::make_unique<Run>(tutorial ? Save::none : Save::reached30);
                     r->every = 5;
                     if (!r->start(room->name)) return;
                     const std::string result = play_room(*r, *room);
                     if (!result.empty()) r->lines.push_back(nlohmann::json{{"not_won", result}}.dump());
                   }});
  }
  // Walks through the menus.
  out.push_back({"walks/new_player", [](std::unique_ptr<Run>& r) {
                   r = std::make_unique<Run>(Save::none);
                   r->every = 5;
                   r->start("room_game_intro");
                   r->run(700);           // the splash, then the title
                   r->tap(kScreenWidth / 2, 700);      // to the tutorial
                   for (int k = 0; k < 6; ++k) {
                     r->run(150);
                     r->tap(kScreenWidth / 2, 550);    // the bubbles' next button
                   }
                   // The three tutorial rooms, each played to its end, then the last bubble's button.
                   for (const char* room : {"room46", "room47", "room49"})
                     if (const RoomRecord* spec = author::find_room(room)) play_room(*r, *spec);
                   r->run(200);
                   r->tap(kScreenWidth / 2, 550);
                   r->run(300);
                 }});
  out.push_back({"walks/returning_player", [](std::unique_ptr<Run>& r) {
                   r = std::make_unique<Run>(Save::reached30);
                   r->every = 5;
                   r->start("room_game_intro");
                   r->run(700);
                   r->tap(kScreenWidth / 2, 700);  // to the level select
                   r->run(200);
                   r->tap_room_instance("level_selection", [](const nlohmann::json& i) { return field(i, "text") == 1; });
                   r->run(200);
                   r->tap(35, 35);    // pause
                   r->run(60);
                   r->tap_gui_instance("gui_music");
                   r->run(30);
                   r->tap_gui_instance("gui_music");
                   r->run(30);
                   r->tap_gui_instance("resume");
                   r->run(60);
                   const RoomRecord* spec = author::find_room("room45");
                   if (spec) play_room(*r, *spec);
                   r->run(200);       // the level-complete panel
                   r->tap_gui_instance("gui_circle");
                   r->run(300);
                   r->tap(35, 35);    // pause, then home
                   r->run(60);
                   r->tap_gui_instance("home");
                   r->run(300);
                 }});
  out.push_back({"walks/hint_by_video", [](std::unique_ptr<Run>& r) {
                   r = std::make_unique<Run>(Save::reached30);
                   r->every = 5;
                   r->start("room8");
                   r->run(200);
                   r->tap(530, 120);  // the hint button
                   r->run(80);
                   r->tap(kScreenWidth / 2, 560);  // watch
                   r->run(200);
                   r->tap(kScreenWidth / 2, 560);  // use
                   r->run(200);
                   const RoomRecord* spec = author::find_room("room8");
                   if (spec) play_room(*r, *spec);
                 }});
  out.push_back({"walks/level_select_pages", [](std::unique_ptr<Run>& r) {
                   r = std::make_unique<Run>(Save::reached30);
                   r->every = 5;
                   r->start("rm_level_select1");
                   r->run(150);
                   r->tap(500, 190);  // the next page
                   r->run(150);
                   r->tap(500, 190);
                   r->run(150);
                   r->tap(50, 50);    // back
                   r->run(300);
                 }});
  return out;
}

int record(const fs::path& dir, const std::string& filter) {
  rt::debug_log_set_quiet(true);
  int n = 0;
  for (const Entry& e : corpus()) {
    if (!filter.empty() && e.name.find(filter) == std::string::npos) continue;
    std::unique_ptr<Run> r;
    e.body(r);
    if (!r) continue;
    const fs::path file = dir / (e.name + ".jsonl");
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (const auto& l : r->lines) out << l << "\n";
    if (!out) {
      std::cerr << "vumbly-corpus: cannot write " << file << "\n";
      return 2;
    }
    ++n;
  }
  std::cout << n << " runs recorded in " << dir.string() << "\n";
  return 0;
}

// The first place where two traces differ ("" when they agree); numbers compare by value.
std::string differ(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>() ? "" : at + ": " + a.dump() + " != " + b.dump();
  if (a.type() != b.type()) return at + ": " + a.dump() + " != " + b.dump();
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return at + "/" + it.key() + ": only in the old trace";
      std::string d = differ(it.value(), b[it.key()], at + "/" + it.key());
      if (!d.empty()) return d;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) return at + "/" + it.key() + ": only in the new trace";
    return "";
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " entries != " + std::to_string(b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      std::string d = differ(a[k], b[k], at + "/" + std::to_string(k));
      if (!d.empty()) return d;
    }
    return "";
  }
  return a == b ? "" : at + ": " + a.dump() + " != " + b.dump();
}

std::vector<std::string> read_lines(const fs::path& f) {
  std::vector<std::string> out;
  std::ifstream in(f, std::ios::binary);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

int compare(const fs::path& old_dir, const fs::path& new_dir) {
  int files = 0, differing = 0;
  auto check = [&](const fs::path& rel) {
    ++files;
    const auto a = read_lines(old_dir / rel), b = read_lines(new_dir / rel);
    if (!fs::exists(new_dir / rel) || !fs::exists(old_dir / rel)) {
      ++differing;
      std::cout << rel.string() << ": only in " << (fs::exists(new_dir / rel) ? "the new" : "the old") << " recording\n";
      return;
    }
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
      if (k >= a.size() || k >= b.size()) {
        ++differing;
        std::cout << rel.string() << ": " << a.size() << " lines != " << b.size() << "\n";
        return;
      }
      if (a[k] == b[k]) continue;
      const std::string d = differ(nlohmann::json::parse(a[k], nullptr, false), nlohmann::json::parse(b[k], nullptr, false), "");
      if (d.empty()) continue;
      ++differing;
      std::cout << rel.string() << " line " << k + 1 << d << "\n";
      return;
    }
  };
  for (const auto& e : fs::recursive_directory_iterator(old_dir))
    if (e.is_regular_file()) check(fs::relative(e.path(), old_dir));
  for (const auto& e : fs::recursive_directory_iterator(new_dir))
    if (e.is_regular_file() && !fs::exists(old_dir / fs::relative(e.path(), new_dir))) check(fs::relative(e.path(), new_dir));
  std::cout << files << " runs compared, " << differing << " differ\n";
  return differing == 0 ? 0 : 1;
}

int usage() {
  std::cerr << "usage: vumbly-corpus record DIR [FILTER] | compare OLD NEW | list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 2 && a.size() <= 3 && a[0] == "record") return record(a[1], a.size() == 3 ? a[2] : "");
  if (a.size() == 3 && a[0] == "compare") return compare(a[1], a[2]);
  if (a.size() == 1 && a[0] == "list") {
    for (const Entry& e : corpus()) std::cout << e.name << "\n";
    return 0;
  }
  return usage();
}
