/*
 * Owns the instances and indexes them by kind. Destroying only marks an instance; collect_garbage
 * later unlinks and frees it, so pointers stay valid in between.
 */
#include "runtime/world.h"

#include <algorithm>

#include "runtime/tween.h"

namespace rt {
namespace {
// of_kind returns a reference, so an unknown kind needs a lasting empty list to refer to.
const std::vector<Instance*> kEmpty;
}  // namespace

void World::register_instance(std::unique_ptr<Instance> inst) {
  Instance* p = inst.get();
  p->id = next_id_++;
  p->order_ = next_order_++;
  // Climbs the parent chain until a negative kind: kind 5 with parent 2 is entered in lists 5 and
  // 2, so a query for a parent finds its children.
  for (int k = p->kind_id(); k >= 0; k = kind_info(k).parent) {
    if (static_cast<int>(by_kind_.size()) <= k) by_kind_.resize(static_cast<size_t>(k) + 1);
    by_kind_[static_cast<size_t>(k)].push_back(p);
  }
  all_.push_back(std::move(inst));
}

const std::vector<Instance*>& World::of_kind(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(by_kind_.size())) return kEmpty;
  return by_kind_[static_cast<size_t>(kind)];
}

Instance* World::find(int id) const {
  for (const auto& i : all_)
    if (i->id == id && i->alive()) return i.get();
  return nullptr;
}

std::vector<Instance*> World::instances() const {
  std::vector<Instance*> out;
  for (const auto& i : all_)
    if (i->alive()) out.push_back(i.get());
  return out;
}

void World::deactivate_all_except(const Instance* caller, std::initializer_list<const Instance*> keep) {
  for (auto& i : all_) {
    if (i.get() == caller || std::find(keep.begin(), keep.end(), i.get()) != keep.end()) continue;
    i->active_ = false;
  }
}

void World::activate_all() {
  for (auto& i : all_) i->active_ = true;
}

// Order matters: the kind lists and the tweens hold plain pointers, so both are purged before the
// last step frees the instances.
void World::collect_garbage(Tweens& tweens) {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& list : by_kind_) std::erase_if(list, [](Instance* i) { return !i->alive(); });
  for (auto& i : all_)
    if (!i->alive()) tweens.drop_instance(i.get());
  std::erase_if(all_, [](const std::unique_ptr<Instance>& i) { return !i->alive(); });
}

void World::end_room() {
  // Goes by index because a handler may create instances, which can move the vector's storage;
  // those newcomers are visited too.
  for (size_t k = 0; k < all_.size(); ++k)
    if (all_[k]->alive()) all_[k]->on_room_end();
}

void World::drop_room_instances(bool restart_game) {
  for (auto& i : all_) {
    // Nothing is freed here: the dropped instances remain held until the next collect_garbage.
    if (restart_game || !i->persistent) i->alive_ = false;
    else i->active_ = true;
  }
  dirty_ = true;
}

void World::start_room() {
  for (size_t k = 0; k < all_.size(); ++k)
    if (all_[k]->alive()) all_[k]->on_room_start();
}

}  // namespace rt
