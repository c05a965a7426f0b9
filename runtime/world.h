// The world: the instances the game holds (those of the current room and the persistent ones
// carried over from earlier rooms), in creation order, and the queries kinds make about them.
// Queries see active instances only; a destroyed instance is gone from them at once and freed
// once the running handler is over.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "runtime/collision.h"
#include "runtime/instance.h"

namespace rt {

class Tweens;

class World {
 public:
  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- for kinds ----
  template <class T> T* create(double x, double y);
  template <class T> bool exists() const { return first<T>() != nullptr; }
  template <class T> int count() const;
  template <class T> T* first() const { return nth<T>(0); }
  template <class T> T* nth(int n) const;
  template <class T, class F> void each(F&& fn);
  template <class T> std::vector<T*> all() const;
  template <class T> T* instance_position(double px, double py) const;
  template <class T> T* instance_at_shape(const Shape& s, const Instance* self) const;
  Instance* find(int id) const;  // a living instance by its id, active or not
  const std::vector<Instance*>& of_kind(int kind) const;  // living, inactive included
  std::vector<Instance*> instances() const;  // living, in creation order
  void deactivate_all_except(const Instance* caller, std::initializer_list<const Instance*> keep = {});
  void activate_all();

  // ---- for the frame loop ----
  // Runs `fn` on each active instance in creation order, those made meanwhile included, until
  // `fn` answers false; answers whether every instance was seen.
  template <class F> bool each_active(F&& fn);
  // Runs `fn` on every instance held: inactive ones and destroyed ones not yet freed too.
  template <class F> void each_held(F&& fn);
  std::size_t size() const { return all_.size(); }  // the instances held
  void note_destroyed() { dirty_ = true; }
  // Frees the instances destroyed since the last time, and their tweens.
  void collect_garbage(Tweens& tweens);
  // Runs every living instance's room-end handler (or room-start handler).
  void end_room();
  void start_room();
  // Between rooms: destroys the instances that do not persist (every one when the game
  // restarts) and makes the persistent ones active again.
  void drop_room_instances(bool restart_game);

 private:
  void register_instance(std::unique_ptr<Instance> inst);

  std::vector<std::unique_ptr<Instance>> all_;
  std::vector<std::vector<Instance*>> by_kind_;  // the living instances of each kind and its children
  int next_id_ = 100001;
  unsigned long long next_order_ = 1;
  bool dirty_ = false;
};

// ---- template definitions ----

template <class T>
T* World::create(double x, double y) {
  auto owned = std::make_unique<T>();
  T* p = owned.get();
  p->x = p->xstart = p->xprevious = x;
  p->y = p->ystart = p->yprevious = y;
  register_instance(std::move(owned));
  p->on_create();
  return p;
}

template <class T>
int World::count() const {
  int n = 0;
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active()) ++n;
  return n;
}

template <class T>
T* World::nth(int n) const {
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active() && n-- == 0) return static_cast<T*>(i);
  return nullptr;
}

template <class T, class F>
void World::each(F&& fn) {
  const int kind = T::static_kind_id();
  for (size_t k = 0; k < of_kind(kind).size(); ++k) {
    Instance* i = of_kind(kind)[k];
    if (i->active()) fn(*static_cast<T*>(i));
  }
}

template <class T>
std::vector<T*> World::all() const {
  std::vector<T*> out;
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active()) out.push_back(static_cast<T*>(i));
  return out;
}

template <class T>
T* World::instance_position(double px, double py) const {
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active() && shape_contains(i->shape(), px, py)) return static_cast<T*>(i);
  return nullptr;
}

template <class T>
T* World::instance_at_shape(const Shape& s, const Instance* self) const {
  if (!s.valid) return nullptr;
  for (Instance* i : of_kind(T::static_kind_id())) {
    if (i == self || !i->active()) continue;
    if (shapes_overlap(s, i->shape())) return static_cast<T*>(i);
  }
  return nullptr;
}

template <class F>
bool World::each_active(F&& fn) {
  for (size_t k = 0; k < all_.size(); ++k) {
    Instance& i = *all_[k];
    if (!i.active()) continue;
    if (!fn(i)) return false;
  }
  return true;
}

template <class F>
void World::each_held(F&& fn) {
  for (auto& i : all_) fn(*i);
}

}  // namespace rt
