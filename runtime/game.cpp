#include "runtime/game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/ads.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/log.h"

namespace rt {
namespace {
Game*& current_game() { static Game* g = nullptr; return g; }
const std::vector<Instance*> kEmpty;
}  // namespace

Game& game() {
  // Every program (the desktop game, the harness, each tool and benchmark) sets its game before
  // anything runs; a kind or query used without one is a fault of the caller.
  if (!current_game()) {
    std::fputs("vumbly: rt::game() called with no game set (call rt::set_game first)\n", stderr);
    std::abort();
  }
  return *current_game();
}
void set_game(Game* g) { current_game() = g; }

// Until every program attaches its clients, a game serves the ad client from the start.
Game::Game() { attach(ads()); }
Game::~Game() {
  if (current_game() == this) current_game() = nullptr;
}

// ---- rooms ----

int Game::add_room(Room room) {
  rooms_.push_back(std::move(room));
  return static_cast<int>(rooms_.size()) - 1;
}

int Game::room_find(std::string_view name) const {
  for (size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Game::room_name() const { return cur_.name; }

bool Game::goto_room(int index) {
  if (index < 0 || index >= room_count()) {
    debug_log("room change to a room that does not exist: " + std::to_string(index));
    return false;
  }
  pending_ = index;
  return true;
}

bool Game::goto_room(std::string_view name) {
  int i = room_find(name);
  if (i < 0) {
    debug_log("room change to an unknown room: " + std::string(name));
    return false;
  }
  return goto_room(i);
}

void Game::preset_views(const View& v, int first_room) {
  for (size_t i = static_cast<size_t>(std::max(0, first_room)); i < rooms_.size(); ++i) rooms_[i].view = v;
}

void Game::restart_game() {
  restart_pending_ = true;
  pending_ = 0;
}

// ---- tiles ----

int Game::tile_add(int background, double left, double top, double w, double h, double x, double y, double depth) {
  Tile t;
  t.id = next_tile_++;
  t.background = background;
  t.left = left; t.top = top; t.width = w; t.height = h;
  t.x = x; t.y = y; t.depth = depth;
  tiles_.push_back(t);
  return t.id;
}
Tile* Game::tile_get(int id) {
  for (auto& t : tiles_)
    if (t.id == id) return &t;
  return nullptr;
}
void Game::tile_delete(int id) {
  std::erase_if(tiles_, [id](const Tile& t) { return t.id == id; });
}
void Game::tile_layer_shift(double depth, double dx, double dy) {
  for (auto& t : tiles_)
    if (t.depth == depth) { t.x += dx; t.y += dy; }
}

// ---- instances ----

void Game::register_instance(std::unique_ptr<Instance> inst) {
  Instance* p = inst.get();
  p->id = next_id_++;
  p->order_ = next_order_++;
  for (int k = p->kind_id(); k >= 0; k = kind_info(k).parent) {
    if (static_cast<int>(by_kind_.size()) <= k) by_kind_.resize(static_cast<size_t>(k) + 1);
    by_kind_[static_cast<size_t>(k)].push_back(p);
  }
  all_.push_back(std::move(inst));
}

const std::vector<Instance*>& Game::of_kind(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(by_kind_.size())) return kEmpty;
  return by_kind_[static_cast<size_t>(kind)];
}

Instance* Game::find(int id) const {
  for (const auto& i : all_)
    if (i->id == id && i->alive()) return i.get();
  return nullptr;
}

std::vector<Instance*> Game::instances() const {
  std::vector<Instance*> out;
  for (const auto& i : all_)
    if (i->alive()) out.push_back(i.get());
  return out;
}

void Game::deactivate_all_except(const Instance* caller, std::initializer_list<const Instance*> keep) {
  for (auto& i : all_) {
    if (i.get() == caller || std::find(keep.begin(), keep.end(), i.get()) != keep.end()) continue;
    i->active_ = false;
  }
}

void Game::activate_all() {
  for (auto& i : all_) i->active_ = true;
}

void Game::collect_garbage() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& list : by_kind_) std::erase_if(list, [](Instance* i) { return !i->alive(); });
  for (auto& i : all_)
    if (!i->alive()) tweens_.drop_instance(i.get());
  std::erase_if(all_, [](const std::unique_ptr<Instance>& i) { return !i->alive(); });
}

// ---- room changes ----

bool Game::after_handler() {
  if (pending_ == kNone || in_transition_) return false;
  enter_pending();
  return true;
}

void Game::enter_pending() {
  int guard = 0;
  while (pending_ != kNone && guard++ < 16) {
    int target = pending_;
    pending_ = kNone;
    in_transition_ = true;
    bool full_restart = restart_pending_;
    restart_pending_ = false;
    if (room_ >= 0) {
      for (size_t k = 0; k < all_.size(); ++k)
        if (all_[k]->alive()) all_[k]->on_room_end();
    }
    for (auto& i : all_) {
      if (full_restart || !i->persistent) i->alive_ = false;
      else i->active_ = true;
    }
    dirty_ = true;
    tweens_.drop_non_persistent();
    collect_garbage();
    if (full_restart) {
      tweens_.clear();
      if (on_restart) on_restart();
    }
    tiles_.clear();
    room_ = target;
    cur_ = rooms_[static_cast<size_t>(target)];
    if (cur_.place) cur_.place();
    if (cur_.creation_code) cur_.creation_code();
    for (size_t k = 0; k < all_.size(); ++k)
      if (all_[k]->alive()) all_[k]->on_room_start();
    in_transition_ = false;
  }
  collect_garbage();
}

void Game::start(int room) {
  if (rooms_.empty()) return;
  pending_ = std::clamp(room, 0, room_count() - 1);
  enter_pending();
}

// ---- the frame ----

double Game::tween_step(double elapsed, double previous_dt, bool& previous_long) {
  if (elapsed > 0.1) {
    double dt = previous_long ? 0.1 : previous_dt;
    previous_long = true;
    return dt;
  }
  previous_long = false;
  return elapsed;
}

void Game::attach(PlatformClient& client) {
  if (std::find(clients_.begin(), clients_.end(), &client) == clients_.end()) clients_.push_back(&client);
}

// Every result due is handed to every active instance; a room change asked for by a handler
// takes effect at once and the results still undelivered are dropped with the old room.
void Game::deliver_async() {
  std::vector<json> due;
  for (PlatformClient* c : clients_) c->take_results(due);
  for (auto& m : due) {
    AsyncResult r{std::move(m)};
    for (size_t k = 0; k < all_.size(); ++k) {
      Instance& i = *all_[k];
      if (!i.active()) continue;
      i.on_async(r);
      if (after_handler()) return;
    }
  }
}

void Game::run_alarms(Instance& inst) {
  // Count every alarm down first, then run the ones that ran out: an alarm that a handler sets
  // here is counted from the next frame, like one set anywhere else.
  std::array<bool, 6> due{};
  bool any = false;
  for (size_t a = 0; a < 6; ++a) {
    if (inst.alarm[a] > 0 && --inst.alarm[a] == 0) {
      inst.alarm[a] = -1;
      due[a] = any = true;
    }
  }
  if (!any) return;
  for (int a = 0; a < 6; ++a) {
    if (!due[static_cast<size_t>(a)]) continue;
    inst.on_alarm(a);
    if (!inst.active()) return;
  }
}

void Game::run_input(Instance& inst) {
  const InputFrame& in = input_;
  if (in.pressed || in.released) {
    bool over = shape_contains(inst.shape(), pointer_room_x(), pointer_room_y());
    if (in.pressed) {
      if (over) inst.on_pressed();
      if (inst.active()) inst.on_global_pressed();
    }
    if (in.held && inst.active()) inst.on_global_held();
    if (in.released && inst.active()) {
      if (over) inst.on_released();
      if (inst.active()) inst.on_global_released();
    }
  } else if (in.held) {
    inst.on_global_held();
  }
  if (in.right_pressed && inst.active() && shape_contains(inst.shape(), pointer_room_x(), pointer_room_y()))
    inst.on_right_pressed();
  for (int k : in.keys_pressed)
    if (inst.active()) inst.on_key_pressed(k);
  for (int k : in.keys_held)
    if (inst.active()) inst.on_key_held(k);
  if (in.wheel != 0 && inst.active()) inst.on_wheel(in.wheel);
}

void Game::frame(double elapsed_seconds, const InputFrame& input) {
  ++frame_count_;
  InputFrame seen = input;
  for (PlatformClient* c : clients_) seen = c->screen_input(seen);
  input_ = std::move(seen);
  if (room_ < 0) start(0);
  tween_dt_ = tween_step(elapsed_seconds, tween_dt_, prev_long_);

  auto phase = [this](auto&& fn) -> bool {
    for (size_t k = 0; k < all_.size(); ++k) {
      Instance& i = *all_[k];
      if (!i.active()) continue;
      fn(i);
      if (after_handler()) return false;
    }
    return true;
  };

  bool go = true;
  deliver_async();
  // A client's screen holds the game, as a phone does while its video plays: nothing steps,
  // no alarm or tween runs and no timer counts until the screen is gone.
  const bool held = std::any_of(clients_.begin(), clients_.end(), [](const PlatformClient* c) { return c->holds_game(); });
  if (held && !room_change_pending()) go = false;
  if (room_change_pending()) { enter_pending(); go = false; }
  if (go) tweens_.update(tween_dt_);
  go = go && phase([this](Instance& i) { run_alarms(i); });
  go = go && phase([this](Instance& i) { run_input(i); });
  if (go)
    for (auto& i : all_) { i->xprevious = i->x; i->yprevious = i->y; }
  go = go && phase([](Instance& i) { i.on_step(); });
  if (go)
    for (size_t k = 0; k < all_.size(); ++k) {
      Instance& i = *all_[k];
      if (!i.active()) continue;
      i.x += i.hspeed;
      i.y += i.vspeed;
    }
  go = go && phase([](Instance& i) {
    if (i.sprite_index < 0 || i.image_speed == 0) return;
    int n = i.image_number();
    if (n <= 0) return;
    i.image_index += i.image_speed;
    if (i.image_index >= n) {
      i.image_index -= n * std::floor(i.image_index / n);
      i.on_animation_end();
    } else if (i.image_index < 0) {
      i.image_index += n * std::ceil(-i.image_index / n);
      i.on_animation_end();
    }
  });
  go = go && phase([](Instance& i) { i.on_end_step(); });
  if (go)
    for (auto& b : cur_.backgrounds) { b.x += b.hspeed; b.y += b.vspeed; }
  collect_garbage();
  draw_frame();
  collect_garbage();
  audio().update(1.0 / 60.0);
}

void Game::draw_frame() {
  Renderer& r = renderer();
  FrameSetup fs;
  fs.view_x = cur_.view.x;
  fs.view_y = cur_.view.y;
  fs.view_w = cur_.view.w;
  fs.view_h = cur_.view.h;
  fs.view_angle = cur_.view.angle;
  fs.port_w = cur_.view.port_w;
  fs.port_h = cur_.view.port_h;
  fs.gui_w = gui_w_;
  fs.gui_h = gui_h_;
  fs.clear_colour = cur_.colour;
  fs.clear = cur_.show_colour;
  r.begin_frame(fs);

  auto draw_layers = [&](bool foreground) {
    for (auto& b : cur_.backgrounds) {
      if (!b.visible || b.foreground != foreground || b.picture < 0) continue;
      const BackgroundInfo* info = background_get(b.picture);
      if (!info) continue;
      double w = info->width * b.xscale, h = info->height * b.yscale;
      double xs = b.xscale, ys = b.yscale;
      if (b.stretch) { xs = cur_.width / double(info->width); ys = cur_.height / double(info->height); w = cur_.width; h = cur_.height; }
      double x0 = b.x, y0 = b.y;
      double x1 = x0, y1 = y0, x2 = x0 + 1, y2 = y0 + 1;
      if (b.htiled && w > 0) { x1 = x0 - std::ceil((x0 - cur_.view.x) / w) * w; x2 = cur_.view.x + cur_.view.w; }
      if (b.vtiled && h > 0) { y1 = y0 - std::ceil((y0 - cur_.view.y) / h) * h; y2 = cur_.view.y + cur_.view.h; }
      for (double yy = y1; yy < y2; yy += (b.vtiled ? h : 1e18))
        for (double xx = x1; xx < x2; xx += (b.htiled ? w : 1e18))
          r.background(b.picture, 0, 0, -1, -1, xx, yy, xs, ys, b.blend, b.alpha);
    }
  };
  draw_layers(false);

  struct Item { double depth; unsigned long long order; Instance* inst; const Tile* tile; };
  std::vector<Item> items;
  items.reserve(all_.size() + tiles_.size());
  for (auto& i : all_)
    if (i->active() && i->visible) items.push_back({i->depth, i->order_, i.get(), nullptr});
  for (auto& t : tiles_)
    if (t.visible) items.push_back({t.depth, 0, nullptr, &t});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  for (const Item& it : items) {
    if (it.inst) {
      if (it.inst->active()) it.inst->on_draw();
    } else {
      const Tile& t = *it.tile;
      r.background(t.background, t.left, t.top, t.width, t.height, t.x, t.y, t.xscale, t.yscale, t.blend, t.alpha);
    }
  }
  draw_layers(true);

  r.begin_gui();
  for (const Item& it : items)
    if (it.inst && it.inst->active()) it.inst->on_draw_gui();
  for (PlatformClient* c : clients_) c->draw_screen(gui_w_, gui_h_);
  r.end_frame();
}

}  // namespace rt
