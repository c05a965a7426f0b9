/*
 * Keeps the table of kinds and implements the motion, drawing and mask parts of Instance. Kinds
 * get their ids from kind_register, and the other kind functions look them up by id or name in one
 * shared registry. Instance methods work on the public position, image and speed fields, and the
 * mask queries go through shape(), which calls refresh_shape when its cached key no longer matches
 * those fields.
 */
#include "runtime/instance.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "runtime/assets.h"
#include "runtime/collision.h"
#include "runtime/draw.h"
#include "runtime/game.h"

namespace rt {
namespace {
struct Registry {
  std::vector<KindInfo> kinds;
  std::unordered_map<std::string, int> by_name;
};
// Built on first use, so kinds can register during static initialisation whatever the order of the
// source files.
Registry& registry() { static Registry r; return r; }
}  // namespace

int kind_register(const char* name, int parent, const void* tag) {
  Registry& r = registry();
  auto it = r.by_name.find(name);
  if (it != r.by_name.end()) {
    // Queries cast by the kind's id, so a second class under the same name would be cast to
    // the wrong type: refuse it loudly.
    if (r.kinds[static_cast<size_t>(it->second)].tag != tag) {
      std::fprintf(stderr, "two different kinds are named '%s'\n", name);
      std::abort();
    }
    return it->second;
  }
  // The id is the index into kinds, so entries must never be removed or reordered.
  int id = static_cast<int>(r.kinds.size());
  r.kinds.push_back(KindInfo{name, parent, nullptr, tag});
  r.by_name.emplace(name, id);
  return id;
}
int kind_find(std::string_view name) {
  auto it = registry().by_name.find(std::string(name));
  return it == registry().by_name.end() ? -1 : it->second;
}
int kind_set_maker(int kind, KindMaker make) {
  registry().kinds.at(static_cast<size_t>(kind)).make = make;
  return kind;
}
Instance* kind_create(std::string_view name, double x, double y) {
  int id = kind_find(name);
  if (id < 0) return nullptr;
  KindMaker make = registry().kinds[static_cast<size_t>(id)].make;
  return make ? make(x, y) : nullptr;
}
// The reference points into a vector; registering another kind may invalidate it.
const KindInfo& kind_info(int id) { return registry().kinds.at(static_cast<size_t>(id)); }
bool kind_is_a(int kind, int ancestor) {
  while (kind >= 0) {
    if (kind == ancestor) return true;
    kind = registry().kinds[static_cast<size_t>(kind)].parent;
  }
  return false;
}

double Instance::motion_direction() const {
  if (hspeed != 0 || vspeed != 0) return point_direction(0, 0, hspeed, vspeed);
  return motion_dir_;
}
void Instance::set_speed(double s) {
  // Read before hspeed and vspeed change, so that after set_speed(0) a later set_speed(3) resumes
  // the old direction.
  double d = motion_direction();
  motion_dir_ = d;
  hspeed = lengthdir_x(s, d);
  vspeed = lengthdir_y(s, d);
}

int Instance::image_number() const {
  const SpriteInfo* info = sprite_get(sprite_index);
  return info ? info->frames : 0;
}

void Instance::destroy() {
  // A second call does nothing, so the world is notified once per instance.
  if (!alive_) return;
  alive_ = false;
  game().world().note_destroyed();
}

void Instance::draw_self() const {
  if (sprite_index < 0) return;
  draw_sprite_ext(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale, image_yscale, image_angle,
                  image_blend, image_alpha);
}

void Instance::refresh_shape() const {
  // Must hold the same fields that shape() compares, or a stale mask would be returned.
  shape_key_ = ShapeKey{x, y, image_xscale, image_yscale, image_angle, sprite_index, mask_index};
  shape_ = mask_shape(*this, x, y);
}

bool Instance::has_mask() const { return shape().valid; }

bool Instance::mask_overlaps(const Instance& other, double px, double py) const {
  // This mask is computed afresh at (px, py), leaving the cache alone; the other's is taken where
  // it stands.
  return shapes_overlap(mask_shape(*this, px, py), other.shape());
}

std::array<double, 4> Instance::bbox() const {
  const Shape& s = shape();
  if (!s.valid) return {x, y, x, y};
  return {s.left, s.top, s.right, s.bottom};
}

}  // namespace rt
