// Small kinds used by the engine's own tests.
#pragma once

#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/game.h"
#include "runtime/harness.h"

namespace testkinds {

// One log is shared by the test files that include this header, since the static of an inline
// function is a single object in the program. It keeps its entries from test to test, so clear it
// before the part to be compared.
inline std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

inline void register_test_sprites() {
  rt::SpriteInfo box;
  box.name = "test_box";
  box.width = 10;
  box.height = 10;
  box.xorigin = 5;
  box.yorigin = 5;
  // Four pictures, so a full cycle at image_speed 0.5 takes 8 frames.
  box.frames = 4;
  rt::sprite_add(box);
  rt::SpriteInfo bar;
  bar.name = "test_bar";  // 4 x 20, origin at the middle of its base
  bar.width = 4;
  bar.height = 20;
  bar.xorigin = 2;
  bar.yorigin = 20;
  rt::sprite_add(bar);
}

class solid : public rt::Kind<solid> {
 public:
  static constexpr const char* NAME = "solid";
  void on_create() override { sprite_index = rt::spr("test_box"); }
};
// Adds only a name to solid, which lets tests check that a query for the parent also finds its
// children.
class solid_child : public rt::Kind<solid_child, solid> {
 public:
  static constexpr const char* NAME = "solid_child";
};

// Logs every handler it runs, with its tag.
class recorder : public rt::Kind<recorder> {
 public:
  static constexpr const char* NAME = "recorder";
  std::string tag = "r";
  // The tag is read at the moment of the call, so creation logs "r:create" even if a test sets
  // another tag as soon as rt::create returns.
  void log(const std::string& what) const { events().push_back(tag + ":" + what); }
  void on_create() override { sprite_index = rt::spr("test_box"); log("create"); }
  void on_step() override { log("step"); }
  void on_end_step() override { log("end_step"); }
  void on_alarm(int a) override { log("alarm" + std::to_string(a)); }
  void on_draw() override { log("draw"); }
  void on_draw_gui() override { log("draw_gui"); }
  void on_room_start() override { log("room_start"); }
  void on_room_end() override { log("room_end"); }
  void on_pressed() override { log("pressed"); }
  void on_released() override { log("released"); }
  void on_global_pressed() override { log("global_pressed"); }
  void on_global_released() override { log("global_released"); }
  void on_key_pressed(int k) override { log("key" + rt::key_name(k)); }
  void on_animation_end() override { log("animation_end"); }
  // A result without a "type" entry logs an empty type instead of throwing.
  void on_async(const rt::AsyncResult& r) override { log("async " + r.map.value("type", std::string())); }
  void fields(rt::FieldList& f) const override { f("tagged", 1); }
};

}  // namespace testkinds
