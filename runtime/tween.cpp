/*
 * Drives instance properties from a start value to a destination along an easing curve. Tweens sit
 * in one vector and are addressed by id: play arms one, and update then advances it and writes
 * straight into its target. Targets are plain pointers, so an instance's tweens must be dropped
 * before it is freed.
 */
#include "runtime/tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/instance.h"
#include "runtime/mathx.h"

namespace rt {

// Time is clamped but the result is not: back_in at 0.5 gives 0.25 * (1.35079 - 1.70158), about
// -0.088, so a tweened value can pass beyond its two ends.
double ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  constexpr double s = 1.70158;
  switch (e) {
    case Ease::linear: return t;
    case Ease::cubic_out: { double u = t - 1; return u * u * u + 1; }
    case Ease::elastic_out: {
      // Without this the formula would end at about 1.0005 instead of exactly 1.
      if (t == 0 || t == 1) return t;
      constexpr double p = 0.3;
      return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
    }
    case Ease::back_in: return t * t * ((s + 1) * t - s);
    case Ease::back_out: { double u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
    case Ease::back_in_out: {
      double s2 = s * 1.525;
      double u = t * 2;
      if (u < 1) return 0.5 * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5 * (u * u * ((s2 + 1) * u + s2) + 2);
    }
  }
  return t;
}

Tweens::Tween* Tweens::find(int id) {
  for (auto& t : tweens_)
    if (t.id == id) return &t;
  return nullptr;
}
const Tweens::Tween* Tweens::find(int id) const {
  for (const auto& t : tweens_)
    if (t.id == id) return &t;
  return nullptr;
}

void Tweens::write(Tween& tw, double value) {
  switch (tw.prop) {
    case TweenProp::x: tw.target->x = value; break;
    case TweenProp::y: tw.target->y = value; break;
    case TweenProp::xscale: tw.target->image_xscale = value; break;
    case TweenProp::yscale: tw.target->image_yscale = value; break;
  }
}

int Tweens::make(Instance* target, TweenProp prop, Ease e, TweenMode mode, double start, double dest, double seconds) {
  // 0 is never a real id, since ids start at 1, so the other methods ignore it.
  if (!target) return 0;
  tweens_.push_back(Tween{next_id_, target, prop, e, mode, start, dest, seconds});
  return next_id_++;
}

void Tweens::play(int id) {
  Tween* tw = find(id);
  if (!tw) return;
  tw->t = 0;
  tw->forward = true;
  tw->playing = true;
  // A restart takes a new number too, which makes this tween the newest again.
  tw->started = ++start_seq_;
  write(*tw, tw->start);
}

int Tweens::fire(Instance* target, TweenProp prop, Ease e, TweenMode mode, double start, double dest, double seconds) {
  int id = make(target, prop, e, mode, start, dest, seconds);
  if (Tween* tw = find(id)) {
    tw->forget = true;
    play(id);
  }
  return id;
}

void Tweens::stop(int id) {
  if (Tween* tw = find(id)) tw->playing = false;
}
bool Tweens::playing(int id) const {
  const Tween* tw = find(id);
  return tw && tw->playing;
}
bool Tweens::exists(int id) const { return find(id) != nullptr; }
void Tweens::set_values(int id, double start, double dest, double seconds) {
  if (Tween* tw = find(id)) {
    tw->start = start;
    tw->dest = dest;
    tw->seconds = seconds;
  }
}

void Tweens::update(double dt) {
  // The newest started tween of a property writes last, so it wins.
  std::vector<Tween*> order;
  order.reserve(tweens_.size());
  // A tween of an inactive instance is skipped, so its time stands still until the instance is
  // active again. The collected pointers hold because nothing is added or erased before the loop
  // ends.
  for (auto& tw : tweens_)
    if (tw.playing && tw.target->alive() && tw.target->active()) order.push_back(&tw);
  std::sort(order.begin(), order.end(), [](const Tween* a, const Tween* b) { return a->started < b->started; });
  for (Tween* tw : order) {
    tw->t += dt;
    // A duration of zero or less ends here, patrol included, before the division by seconds below.
    if (tw->seconds <= 0 || at_least(tw->t, tw->seconds)) {
      if (tw->mode == TweenMode::patrol && tw->seconds > 0) {
        // One long step may cover several legs: with seconds 1 and t 2.5 it turns twice, leaving t
        // 0.5 in the same direction.
        while (at_least(tw->t, tw->seconds)) {
          tw->t -= tw->seconds;
          tw->forward = !tw->forward;
        }
      } else {
        write(*tw, tw->dest);
        tw->playing = false;
        continue;
      }
    }
    double k = ease(tw->ease, tw->t / tw->seconds);
    // The way back starts at dest (k = 1) and runs the same curve towards start.
    if (!tw->forward) k = 1.0 - ease(tw->ease, tw->t / tw->seconds);
    write(*tw, tw->start + (tw->dest - tw->start) * k);
  }
  // Fired tweens that were halted by stop are removed here as well.
  std::erase_if(tweens_, [](const Tween& tw) { return tw.forget && !tw.playing; });
}

void Tweens::drop_instance(const Instance* inst) {
  std::erase_if(tweens_, [inst](const Tween& tw) { return tw.target == inst; });
}
void Tweens::drop_non_persistent() {
  std::erase_if(tweens_, [](const Tween& tw) { return !tw.target->persistent; });
}
void Tweens::clear() { tweens_.clear(); }

}  // namespace rt
