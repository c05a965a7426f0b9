#include "runtime/game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/assets.h"
#include "runtime/audio.h"

namespace rt {
namespace {
Game*& current_game() { static Game* g = nullptr; return g; }

// A fraction of the GUI layer as a fraction of the picture: the same where the two are one.
double picture_fraction(double f, int gui, double from, double to) {
  if (from == 0 && to == gui) return f;
  return (f * gui - from) / (to - from);
}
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

Game::Game() = default;
Game::~Game() {
  // Clears the pointer only if it is this game's, so destroying an old game leaves a newer one
  // installed.
  if (current_game() == this) current_game() = nullptr;
}

// ---- room changes ----

bool Game::after_handler() {
  // While a room is being entered, a further request is left pending for the loop in
  // enter_pending, so entries never nest.
  if (!rooms_.change_pending() || in_transition_) return false;
  enter_pending();
  return true;
}

void Game::enter_pending() {
  int guard = 0;
  RoomSequence::Change change;
  // Entering a room may ask for another one, hence the loop. It stops after 16 entries so that
  // rooms sending the game to each other cannot hang it.
  while (rooms_.change_pending() && guard++ < 16) {
    rooms_.take_change(change);
    in_transition_ = true;
    // The index is negative before the first room, when there is nothing to end. Ending comes
    // before the drop, while the old room's instances are still there.
    if (rooms_.index() >= 0) world_.end_room();
    world_.drop_room_instances(change.restart_game);
    tweens_.drop_non_persistent();
    collect_garbage();
    if (change.restart_game) {
      tweens_.clear();
      if (on_restart) on_restart();
    }
    tiles_.clear();
    rooms_.enter(change.target);
    Room& cur = rooms_.current();
    // The new room is already current here, so its placing and creation code see it through
    // rooms(). Both run before start_room.
    if (cur.place) cur.place();
    if (cur.creation_code) cur.creation_code();
    world_.start_room();
    in_transition_ = false;
  }
  collect_garbage();
}

void Game::start(int room) {
  if (rooms_.count() == 0) return;
  // An index out of range goes to the nearest room: with 7 rooms, start(9) enters room 6.
  rooms_.go(std::clamp(room, 0, rooms_.count() - 1));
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
    const bool all_seen = world_.each_active([&](Instance& i) {
      i.on_async(r);
      return !after_handler();
    });
    if (!all_seen) return;
  }
}

void Game::run_alarms(Instance& inst) {
  // Count every alarm down first, then run the ones that ran out: an alarm that a handler sets
  // here is counted from the next frame, like one set anywhere else.
  std::array<bool, 6> due{};
  bool any = false;
  for (size_t a = 0; a < 6; ++a) {
    // Only positive alarms count, so 3 fires on the third frame. It is set to -1 before the
    // handlers run, which lets a handler set it again.
    if (inst.alarm[a] > 0 && --inst.alarm[a] == 0) {
      inst.alarm[a] = -1;
      due[a] = any = true;
    }
  }
  if (!any) return;
  for (int a = 0; a < 6; ++a) {
    if (!due[static_cast<size_t>(a)]) continue;
    inst.on_alarm(a);
    // A handler may have ended the instance. A room change it asked for waits until run_alarms
    // returns, so the other due alarms still run.
    if (!inst.active()) return;
  }
}

void Game::run_input(Instance& inst) {
  const InputFrame& in = input_;
  if (in.pressed || in.released) {
    // Tested once before any handler, so an instance that moves in on_pressed still gets
    // on_released by its earlier place. A press and release in the same frame call both.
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
  // The shape is tested afresh because the handlers above may have moved or ended the instance.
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
  if (rooms_.index() < 0) start(0);
  tween_dt_ = tween_step(elapsed_seconds, tween_dt_, prev_long_);

  // A phase runs a handler on every active instance; a room change asked for in it takes
  // effect at once and ends the frame's phases.
  auto phase = [this](auto&& fn) -> bool {
    return world_.each_active([&](Instance& i) {
      fn(i);
      return !after_handler();
    });
  };

  bool go = true;
  deliver_async();
  // A client's screen holds the game, as a phone does while its video plays: nothing steps,
  // no alarm or tween runs and no timer counts until the screen is gone.
  const bool held = std::any_of(clients_.begin(), clients_.end(), [](const PlatformClient* c) { return c->holds_game(); });
  if (held && !rooms_.change_pending()) go = false;
  // A change asked for outside the phases is entered even while a client holds the game. The
  // phases are then skipped and the frame goes on to drawing.
  if (rooms_.change_pending()) { enter_pending(); go = false; }
  if (go) tweens_.update(tween_dt_);
  go = go && phase([this](Instance& i) { run_alarms(i); });
  go = go && phase([this](Instance& i) { run_input(i); });
  // Taken after alarms and input, so xprevious and yprevious are the position on_step starts from.
  if (go)
    world_.each_held([](Instance& i) { i.xprevious = i.x; i.yprevious = i.y; });
  go = go && phase([](Instance& i) { i.on_step(); });
  // Speeds set in on_step already count in this frame, and on_end_step sees the moved position.
  if (go)
    world_.each_active([](Instance& i) {
      i.x += i.hspeed;
      i.y += i.vspeed;
      return true;
    });
  go = go && phase([](Instance& i) {
    if (i.sprite_index < 0 || i.image_speed == 0) return;
    int n = i.image_number();
    if (n <= 0) return;
    i.image_index += i.image_speed;
    if (i.image_index >= n) {
      // Wraps the index into 0..n: with 4 images, 4.25 becomes 0.25 and 9.5 becomes 1.5, calling
      // on_animation_end once however many rounds were passed. Going backwards, -0.25 becomes
      // 3.75.
      i.image_index -= n * std::floor(i.image_index / n);
      i.on_animation_end();
    } else if (i.image_index < 0) {
      i.image_index += n * std::ceil(-i.image_index / n);
      i.on_animation_end();
    }
  });
  go = go && phase([](Instance& i) { i.on_end_step(); });
  if (go)
    for (auto& b : rooms_.current().backgrounds) { b.x += b.hspeed; b.y += b.vspeed; }
  collect_garbage();
  // Drawing never calls after_handler, so a room change asked for in a draw handler waits for the
  // next frame.
  draw_frame();
  collect_garbage();
  // A fixed step whatever the real time was, also on frames where the game is held.
  audio().update(1.0 / 60.0);
}

Box Game::gui_picture_box() const {
  const View& v = rooms_.current().view;
  return rt::gui_picture_box(v.port_w, v.port_h, gui_w_, gui_h_);
}

double Game::pointer_room_x() const {
  const View& v = rooms_.current().view;
  const Box b = gui_picture_box();
  return v.x + picture_fraction(input_.fx, gui_w_, b.x0, b.x1) * v.w;
}

double Game::pointer_room_y() const {
  const View& v = rooms_.current().view;
  const Box b = gui_picture_box();
  return v.y + picture_fraction(input_.fy, gui_h_, b.y0, b.y1) * v.h;
}

void Game::draw_frame() {
  Renderer& r = renderer();
  const Room& cur = rooms_.current();
  FrameSetup fs;
  fs.view_x = cur.view.x;
  fs.view_y = cur.view.y;
  fs.view_w = cur.view.w;
  fs.view_h = cur.view.h;
  fs.view_angle = cur.view.angle;
  fs.port_w = cur.view.port_w;
  fs.port_h = cur.view.port_h;
  fs.gui_w = gui_w_;
  fs.gui_h = gui_h_;
  fs.clear_colour = cur.colour;
  fs.clear = cur.show_colour;
  r.begin_frame(fs);

  auto draw_layers = [&](bool foreground) {
    for (auto& b : cur.backgrounds) {
      if (!b.visible || b.foreground != foreground || b.picture < 0) continue;
      const BackgroundInfo* info = background_get(b.picture);
      if (!info) continue;
      double w = info->width * b.xscale, h = info->height * b.yscale;
      double xs = b.xscale, ys = b.yscale;
      if (b.stretch) { xs = cur.width / double(info->width); ys = cur.height / double(info->height); w = cur.width; h = cur.height; }
      double x0 = b.x, y0 = b.y;
      // Without tiling, this range of 1 and the 1e18 step below give exactly one copy.
      double x1 = x0, y1 = y0, x2 = x0 + 1, y2 = y0 + 1;
      // Starts at the last copy at or left of the view's edge: with x0 = 10, w = 64 and the view
      // at 100, the ceil is -1 and x1 is 74.
      if (b.htiled && w > 0) { x1 = x0 - std::ceil((x0 - cur.view.x) / w) * w; x2 = cur.view.x + cur.view.w; }
      if (b.vtiled && h > 0) { y1 = y0 - std::ceil((y0 - cur.view.y) / h) * h; y2 = cur.view.y + cur.view.h; }
      for (double yy = y1; yy < y2; yy += (b.vtiled ? h : 1e18))
        for (double xx = x1; xx < x2; xx += (b.htiled ? w : 1e18))
          r.background(b.picture, 0, 0, -1, -1, xx, yy, xs, ys, b.blend, b.alpha);
    }
  };
  draw_layers(false);

  struct Item { double depth; unsigned long long order; Instance* inst; const Tile* tile; };
  // Holds plain pointers to instances, so none may be collected before this function returns. An
  // instance created by a draw handler is not in the list and first shows next frame.
  std::vector<Item> items;
  items.reserve(world_.size() + tiles_.size());
  world_.each_held([&](Instance& i) {
    if (i.active() && i.visible) items.push_back({i.depth, i.creation_order(), &i, nullptr});
  });
  for (auto& t : tiles_)
    if (t.visible) items.push_back({t.depth, 0, nullptr, &t});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Greater depth is drawn first and so lies underneath. At equal depth older instances come
    // first, tiles with their order of 0 go below instances of higher order, and the stable sort
    // keeps tiles in list order.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  for (const Item& it : items) {
    if (it.inst) {
      // Tested again because an earlier draw handler may have ended this instance.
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
