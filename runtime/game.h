// The game's world: the room list, the instances of the current room, the frame loop, input,
// views, backgrounds and tiles, tweens, and the platform clients it serves between frames.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


#include "runtime/collision.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/platform_client.h"
#include "runtime/random.h"
#include "runtime/room.h"
#include "runtime/tween.h"

namespace rt {

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- rooms ----
  int add_room(Room room);
  int room_count() const { return static_cast<int>(rooms_.size()); }
  int room_find(std::string_view name) const;  // -1 when unknown
  Room& room_def(int index) { return rooms_.at(static_cast<size_t>(index)); }
  int room() const { return room_; }
  const std::string& room_name() const;
  int room_width() const { return cur_.width; }
  int room_height() const { return cur_.height; }
  // Room changes requested inside a handler take effect after that handler.
  bool goto_room(int index);
  bool goto_room(std::string_view name);
  void goto_next() { goto_room(room_ + 1); }
  void goto_previous() { goto_room(room_ - 1); }
  void restart_room() { goto_room(room_); }
  void restart_game();
  bool room_change_pending() const { return pending_ != kNone; }

  // Presets the view of every room from `first_room` on (used when the window's shape decides
  // how much of each room shows); the current room keeps its live view until it is entered again.
  void preset_views(const View& v, int first_room = 0);

  // The current room's live view, backgrounds and colour.
  View& view() { return cur_.view; }
  BackgroundLayer& background(int layer) { return cur_.backgrounds.at(static_cast<size_t>(layer)); }
  Room& current_room() { return cur_; }

  // ---- tiles ----
  int tile_add(int background, double left, double top, double w, double h, double x, double y, double depth);
  Tile* tile_get(int id);
  void tile_delete(int id);
  void tile_layer_shift(double depth, double dx, double dy);
  const std::vector<Tile>& tiles() const { return tiles_; }

  // ---- instances ----
  template <class T> T* create(double x, double y);
  template <class T> bool exists() const { return first<T>() != nullptr; }
  template <class T> int count() const;
  template <class T> T* first() const { return nth<T>(0); }
  template <class T> T* nth(int n) const;
  template <class T, class F> void each(F&& fn);
  template <class T> std::vector<T*> all() const;
  template <class T> T* instance_position(double px, double py) const;
  template <class T> T* instance_at_shape(const Shape& s, const Instance* self) const;
  Instance* find(int id) const;
  const std::vector<Instance*>& of_kind(int kind) const;
  std::vector<Instance*> instances() const;  // living, in creation order
  void deactivate_all_except(const Instance* caller, std::initializer_list<const Instance*> keep = {});
  void activate_all();

  // ---- the frame ----
  // Enters the first room (or the given one). The room list must be complete.
  void start(int room = 0);
  // Runs one frame; elapsed_seconds is the real time since the previous frame.
  void frame(double elapsed_seconds, const InputFrame& input);
  long frame_count() const { return frame_count_; }
  double tween_dt() const { return tween_dt_; }
  static double tween_step(double elapsed, double previous_dt, bool& previous_long);

  const InputFrame& input() const { return input_; }
  double pointer_room_x() const { return cur_.view.x + input_.fx * cur_.view.w; }
  double pointer_room_y() const { return cur_.view.y + input_.fy * cur_.view.h; }
  double pointer_gui_x() const { return input_.fx * gui_w_; }
  double pointer_gui_y() const { return input_.fy * gui_h_; }

  Tweens& tweens() { return tweens_; }
  Random& random() { return random_; }

  // The GUI layer's size, and the window's height divided by its width.
  void set_gui_size(int w, int h) { gui_w_ = w; gui_h_ = h; }
  int gui_width() const { return gui_w_; }
  int gui_height() const { return gui_h_; }
  double aspect() const { return renderer().aspect(); }

  // The platform clients the frame loop serves, in the order attached (not owned; attaching one
  // twice attaches it once): each filters the frame's input in turn, their results are handed to
  // every instance between frames, and their screens are drawn over everything.
  void attach(PlatformClient& client);

  // The game's global state, listed for traces.
  std::function<void(FieldList&)> global_fields;
  // Called when the game restarts, before the first room is entered again.
  std::function<void()> on_restart;

  void note_destroyed() { dirty_ = true; }
  void draw_frame();  // the drawing phases alone (the frame loop calls it)

 private:
  static constexpr int kNone = -1000000;
  void register_instance(std::unique_ptr<Instance> inst);
  void enter_pending();
  bool after_handler();  // performs a pending room change; true when the frame must stop
  void collect_garbage();
  void run_alarms(Instance& inst);
  void run_input(Instance& inst);
  void deliver_async();

  std::vector<Room> rooms_;
  Room cur_;
  int room_ = -1;
  int pending_ = kNone;
  bool restart_pending_ = false;
  bool in_transition_ = false;
  std::vector<std::unique_ptr<Instance>> all_;
  std::vector<std::vector<Instance*>> by_kind_;
  std::vector<Tile> tiles_;
  int next_tile_ = 1;
  int next_id_ = 100001;
  unsigned long long next_order_ = 1;
  bool dirty_ = false;
  long frame_count_ = 0;
  double tween_dt_ = 1.0 / 60.0;
  bool prev_long_ = false;
  InputFrame input_;
  Tweens tweens_;
  Random random_;
  int gui_w_ = kScreenWidth, gui_h_ = kScreenHeight;
  std::vector<PlatformClient*> clients_;
};

Game& game();
void set_game(Game* g);  // not owned

// ---- template definitions ----

template <class T>
T* Game::create(double x, double y) {
  auto owned = std::make_unique<T>();
  T* p = owned.get();
  p->x = p->xstart = p->xprevious = x;
  p->y = p->ystart = p->yprevious = y;
  register_instance(std::move(owned));
  p->on_create();
  return p;
}

template <class T>
int Game::count() const {
  int n = 0;
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active()) ++n;
  return n;
}

template <class T>
T* Game::nth(int n) const {
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active() && n-- == 0) return static_cast<T*>(i);
  return nullptr;
}

template <class T, class F>
void Game::each(F&& fn) {
  const int kind = T::static_kind_id();
  for (size_t k = 0; k < of_kind(kind).size(); ++k) {
    Instance* i = of_kind(kind)[k];
    if (i->active()) fn(*static_cast<T*>(i));
  }
}

template <class T>
std::vector<T*> Game::all() const {
  std::vector<T*> out;
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active()) out.push_back(static_cast<T*>(i));
  return out;
}

template <class T>
T* Game::instance_position(double px, double py) const {
  for (Instance* i : of_kind(T::static_kind_id()))
    if (i->active() && shape_contains(i->shape(), px, py)) return static_cast<T*>(i);
  return nullptr;
}

template <class T>
T* Game::instance_at_shape(const Shape& s, const Instance* self) const {
  if (!s.valid) return nullptr;
  for (Instance* i : of_kind(T::static_kind_id())) {
    if (i == self || !i->active()) continue;
    if (shapes_overlap(s, i->shape())) return static_cast<T*>(i);
  }
  return nullptr;
}

template <class T>
bool Instance::place_meeting(double px, double py) const {
  return instance_place<T>(px, py) != nullptr;
}

template <class T>
T* Instance::instance_place(double px, double py) const {
  return game().instance_at_shape<T>(mask_shape(*this, px, py), this);
}

// ---- short forms for kinds ----
template <class T> T* create(double x, double y) { return game().create<T>(x, y); }
template <class T> bool exists() { return game().exists<T>(); }
template <class T> int count() { return game().count<T>(); }
template <class T> T* first() { return game().first<T>(); }
template <class T> T* nth(int n) { return game().nth<T>(n); }
template <class T, class F> void each(F&& fn) { game().each<T>(std::forward<F>(fn)); }
template <class T> T* instance_position(double px, double py) { return game().instance_position<T>(px, py); }
template <class T> bool position_meeting(double px, double py) { return instance_position<T>(px, py) != nullptr; }
template <class T> void destroy_all() { game().each<T>([](T& i) { i.destroy(); }); }

inline Random& rng_of_game() { return game().random(); }
inline View& view() { return game().view(); }
inline const std::string& room_name() { return game().room_name(); }
inline void room_goto(std::string_view name) { game().goto_room(name); }
inline void room_goto(int index) { game().goto_room(index); }
inline void room_goto_next() { game().goto_next(); }
inline void room_goto_previous() { game().goto_previous(); }
inline void room_restart() { game().restart_room(); }
inline void game_restart() { game().restart_game(); }

}  // namespace rt
