// Instances and kinds. A kind is a class derived from Kind<Self, Parent>; its handlers are the
// virtual on_* functions, its fields ordinary members. Queries against a parent kind match all
// of its children.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/collision.h"
#include "runtime/colour.h"
#include "runtime/mathx.h"

namespace rt {

class Instance;

// Lists an instance's named numeric fields (for traces and tools).
class FieldList {
 public:
  virtual ~FieldList() = default;
  virtual void add(const char* name, double value) = 0;
  void operator()(const char* name, double value) { add(name, value); }
  void operator()(const char* name, int value) { add(name, value); }
  void operator()(const char* name, bool value) { add(name, value ? 1.0 : 0.0); }
};

// The registry of kinds: an id per kind, its name and its parent.
using KindMaker = Instance* (*)(double x, double y);
struct KindInfo {
  std::string name;
  int parent = -1;
  KindMaker make = nullptr;  // creates an instance of the kind (set by VUMBLY_KIND)
  const void* tag = nullptr;
};
// `tag` tells one C++ class from another: two classes may not share a kind's name.
int kind_register(const char* name, int parent, const void* tag);
int kind_find(std::string_view name);  // -1 when unknown
const KindInfo& kind_info(int id);
bool kind_is_a(int kind, int ancestor);
// Creating by kind (for level files and tools that name kinds): the maker is registered by
// VUMBLY_KIND. kind_create returns nullptr for an unknown kind or one without a maker.
int kind_set_maker(int kind, KindMaker make);
Instance* kind_create(std::string_view name, double x, double y);

struct AsyncResult;  // defined in platform_client.h

class Instance {
 public:
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  virtual ~Instance() = default;

  virtual const char* kind_name() const = 0;
  virtual int kind_id() const = 0;
  bool is_a(int kind) const { return kind_is_a(kind_id(), kind); }

  // ---- handlers ----
  virtual void on_create() {}
  virtual void on_step() {}
  virtual void on_end_step() {}
  virtual void on_alarm(int /*which*/) {}
  virtual void on_draw() { draw_self(); }
  virtual void on_draw_gui() {}
  virtual void on_room_start() {}
  virtual void on_room_end() {}
  virtual void on_animation_end() {}
  virtual void on_async(const AsyncResult& /*result*/) {}
  virtual void on_pressed() {}          // pointer pressed over this instance's mask
  virtual void on_released() {}         // pointer released over this instance's mask
  virtual void on_global_pressed() {}   // pointer pressed anywhere
  virtual void on_global_released() {}  // pointer released anywhere
  virtual void on_global_held() {}      // pointer held anywhere (the press frame counts)
  virtual void on_right_pressed() {}    // right mouse button pressed over this instance's mask
  virtual void on_key_pressed(int /*code*/) {}
  virtual void on_key_held(int /*code*/) {}
  virtual void on_wheel(int /*dir*/) {}  // +1 up, -1 down
  // Named fields of the kind, for traces.
  virtual void fields(FieldList& /*out*/) const {}

  // ---- built-in state ----
  int id = 0;
  double x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
  double depth = 0;
  bool visible = true;
  bool persistent = false;
  int sprite_index = -1;
  int mask_index = -1;  // -1: the sprite is the mask
  double image_index = 0, image_speed = 1;
  double image_xscale = 1, image_yscale = 1, image_angle = 0;
  Colour image_blend = c_white;
  double image_alpha = 1;
  std::array<int, 6> alarm{-1, -1, -1, -1, -1, -1};
  // Built-in motion: moved by (hspeed, vspeed) after the step handlers of every frame.
  double hspeed = 0, vspeed = 0;
  double speed() const { return std::hypot(hspeed, vspeed); }
  double motion_direction() const;
  void set_speed(double s);
  void motion_set(double dir, double spd) { motion_dir_ = dir; set_speed(spd); }

  bool alive() const { return alive_; }
  unsigned long long creation_order() const { return order_; }
  bool active() const { return active_ && alive_; }
  int image_number() const;

  // Destroys this instance; the running handler still completes.
  void destroy();

  // ---- drawing ----
  void draw_self() const;

  // ---- overlap queries from this instance's mask ----
  // Does the mask placed at (px, py) overlap an instance of T (or of its children)?
  template <class T> bool place_meeting(double px, double py) const;
  template <class T> T* instance_place(double px, double py) const;
  bool mask_overlaps(const Instance& other, double px, double py) const;
  bool has_mask() const;
  // The mask at the current position (cached).
  const Shape& shape() const {
    if (shape_key_.x != x || shape_key_.y != y || shape_key_.xs != image_xscale || shape_key_.ys != image_yscale ||
        shape_key_.angle != image_angle || shape_key_.sprite != sprite_index || shape_key_.mask != mask_index)
      refresh_shape();
    return shape_;
  }
  // The bounding box of the mask at the current position (left, top, right, bottom).
  std::array<double, 4> bbox() const;

 private:
  friend class World;
  bool alive_ = true, active_ = true;
  // The mask at the instance's own position, kept until anything it depends on changes.
  struct ShapeKey {
    double x = 0, y = 0, xs = 0, ys = 0, angle = 0;
    int sprite = -2, mask = -2;
    bool operator==(const ShapeKey&) const = default;
  };
  mutable ShapeKey shape_key_{};
  mutable Shape shape_{};
  void refresh_shape() const;
  double motion_dir_ = 0;
  unsigned long long order_ = 0;  // creation order
};

template <class Self, class Parent = Instance>
class Kind : public Parent {
  static_assert(std::is_base_of_v<Instance, Parent>);

 public:
  static int static_kind_id() {
    static const char tag = 0;
    static const int id = kind_register(Self::NAME, parent_id(), &tag);
    return id;
  }
  const char* kind_name() const override { return Self::NAME; }
  int kind_id() const override { return static_kind_id(); }

 private:
  static int parent_id() {
    if constexpr (std::is_same_v<Parent, Instance>) return -1;
    else return Parent::static_kind_id();
  }
};

// Registers a kind at start-up, so tools can name it (and create it by name) before any instance
// exists: put `VUMBLY_KIND(vumble);` in the kind's .cpp file (which includes runtime/game.h).
#define VUMBLY_KIND(T)                                                                  \
  [[maybe_unused]] static const int vumbly_kind_reg_##T = ::rt::kind_set_maker(        \
      T::static_kind_id(), [](double x, double y) -> ::rt::Instance* { return ::rt::create<T>(x, y); })

}  // namespace rt
