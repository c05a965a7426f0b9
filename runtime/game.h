// The game: the frame loop over its parts. The world holds the instances, the room sequence the
// rooms and the change asked for, the tiles what the current room shows of its pictures; the
// tweens and the random generator are the game's own. Each frame the loop samples the input,
// serves the platform clients, runs the phases over the world and draws it.
#pragma once

#include <functional>
#include <initializer_list>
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
#include "runtime/room_sequence.h"
#include "runtime/tiles.h"
#include "runtime/tween.h"
#include "runtime/world.h"

namespace rt {

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- the parts ----
  World& world() { return world_; }
  const World& world() const { return world_; }
  RoomSequence& rooms() { return rooms_; }
  const RoomSequence& rooms() const { return rooms_; }
  Tiles& tiles() { return tiles_; }
  Tweens& tweens() { return tweens_; }
  Random& random() { return random_; }

  // ---- the frame ----
  // Enters the first room (or the given one). The room list must be complete.
  void start(int room = 0);
  // Runs one frame; elapsed_seconds is the real time since the previous frame.
  void frame(double elapsed_seconds, const InputFrame& input);
  long frame_count() const { return frame_count_; }
  double tween_dt() const { return tween_dt_; }
  static double tween_step(double elapsed, double previous_dt, bool& previous_long);
  void draw_frame();  // the drawing phases alone (the frame loop calls it)

  // ---- the frame's input and the GUI layer ----
  const InputFrame& input() const { return input_; }
  // The pointer in the room, where the picture shows it, and on the GUI layer (the input's
  // fractions are of the GUI layer, which is fitted inside the picture).
  double pointer_room_x() const;
  double pointer_room_y() const;
  double pointer_gui_x() const { return input_.fx * gui_w_; }
  double pointer_gui_y() const { return input_.fy * gui_h_; }
  // The GUI layer's size, and the window's height divided by its width.
  void set_gui_size(int w, int h) { gui_w_ = w; gui_h_ = h; }
  int gui_width() const { return gui_w_; }
  int gui_height() const { return gui_h_; }
  // The current room's whole picture in GUI-layer units (gui_picture_box in draw.h): what an
  // effect over the whole screen covers.
  Box gui_picture_box() const;
  double aspect() const { return renderer().aspect(); }

  // ---- platform clients ----
  // The clients the frame loop serves, in the order attached (not owned; attaching one twice
  // attaches it once): each filters the frame's input in turn, their results are handed to
  // every instance between frames, and their screens are drawn over everything.
  void attach(PlatformClient& client);

  // ---- the game's hooks ----
  // The game's global state, listed for traces.
  std::function<void(FieldList&)> global_fields;
  // Called when the game restarts, before the first room is entered again.
  std::function<void()> on_restart;

 private:
  void enter_pending();
  bool after_handler();  // performs a pending room change; true when the frame must stop
  void collect_garbage() { world_.collect_garbage(tweens_); }
  void run_alarms(Instance& inst);
  void run_input(Instance& inst);
  void deliver_async();

  World world_;
  RoomSequence rooms_;
  Tiles tiles_;
  Tweens tweens_;
  Random random_;
  bool in_transition_ = false;
  long frame_count_ = 0;
  double tween_dt_ = 1.0 / 60.0;
  bool prev_long_ = false;
  InputFrame input_;
  int gui_w_ = kScreenWidth, gui_h_ = kScreenHeight;
  std::vector<PlatformClient*> clients_;
};

Game& game();
void set_game(Game* g);  // not owned

template <class T>
bool Instance::place_meeting(double px, double py) const {
  return instance_place<T>(px, py) != nullptr;
}

template <class T>
T* Instance::instance_place(double px, double py) const {
  return game().world().instance_at_shape<T>(mask_shape(*this, px, py), this);
}

// ---- short forms for kinds ----
inline World& world() { return game().world(); }
inline RoomSequence& rooms() { return game().rooms(); }
inline Tiles& tiles() { return game().tiles(); }
inline Tweens& tweens() { return game().tweens(); }

template <class T> T* create(double x, double y) { return world().create<T>(x, y); }
template <class T> bool exists() { return world().exists<T>(); }
template <class T> int count() { return world().count<T>(); }
template <class T> T* first() { return world().first<T>(); }
template <class T> T* nth(int n) { return world().nth<T>(n); }
template <class T, class F> void each(F&& fn) { world().each<T>(std::forward<F>(fn)); }
template <class T> T* instance_position(double px, double py) { return world().instance_position<T>(px, py); }
template <class T> void destroy_all() { world().each<T>([](T& i) { i.destroy(); }); }

inline View& view() { return rooms().view(); }
inline const std::string& room_name() { return rooms().name(); }
inline int room_width() { return rooms().width(); }
inline int room_height() { return rooms().height(); }
inline Box gui_picture_box() { return game().gui_picture_box(); }
inline void room_goto(std::string_view name) { rooms().go(name); }
inline void room_goto(int index) { rooms().go(index); }
inline void room_goto_next() { rooms().go_next(); }
inline void room_goto_previous() { rooms().go_previous(); }
inline void room_restart() { rooms().restart(); }
inline void game_restart() { rooms().restart_game(); }

}  // namespace rt
