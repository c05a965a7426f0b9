// Tweens of one numeric property of an instance, in seconds of real time.
#pragma once

#include <vector>

namespace rt {

class Instance;

enum class Ease { linear, cubic_out, elastic_out, back_in, back_out, back_in_out };
enum class TweenMode { once, patrol };  // patrol: back and forth without end
enum class TweenProp { x, y, xscale, yscale };

double ease(Ease e, double t);  // t in [0, 1]

class Tweens {
 public:
  // Makes a tween without starting it; returns its id.
  int make(Instance* target, TweenProp prop, Ease ease, TweenMode mode, double start, double dest, double seconds);
  // Starts a made tween, or restarts it from the beginning. The start value is written at once.
  void play(int id);
  // Makes and starts a tween that is forgotten when it ends.
  int fire(Instance* target, TweenProp prop, Ease ease, TweenMode mode, double start, double dest, double seconds);
  void stop(int id);
  bool playing(int id) const;
  bool exists(int id) const;
  // Changes the values of a made tween (takes effect at its next start).
  void set_values(int id, double start, double dest, double seconds);

  void update(double dt);           // advances every playing tween of an active instance
  void drop_instance(const Instance* inst);
  void drop_non_persistent();       // at a room change
  void clear();
  int count() const { return static_cast<int>(tweens_.size()); }

 private:
  struct Tween {
    int id;
    Instance* target;
    TweenProp prop;
    Ease ease;
    TweenMode mode;
    double start, dest, seconds;
    double t = 0;
    bool forward = true, playing = false, forget = false;
    unsigned long long started = 0;
  };
  Tween* find(int id);
  const Tween* find(int id) const;
  static void write(Tween& tw, double value);
  std::vector<Tween> tweens_;
  int next_id_ = 1;
  unsigned long long start_seq_ = 0;
};

}  // namespace rt
