// The square's visible body and its impact effects.
#pragma once

#include "runtime/game.h"
#include "state/constants.h"

// The square's picture, glow and eye, drawn over the invisible square. It squashes against the
// side that takes a hit, shrinks into a portal and regrows, stretches at the goal and pops on a
// laser death.
class vumble_stuff : public rt::Kind<vumble_stuff> {
 public:
  static constexpr const char* NAME = "vumble_stuff";
  int can_x = 0, can_y = 0;  // a horizontal / vertical squash is due
  int strike_glow = 0;       // the next squash shows an impact flash
  int exit_stretch = 0;      // the goal's exit stretch is due
  int complete = 0;          // the exit stretch has been started
  int ending = 0;            // in a portal transit or at the goal
  int portal_start = 0, portal_end = 0;
  int scale_make = 0;        // the laser-death pop has been started
  double back_x = 0, back_y = 0;  // where the anchor is drawn
  double anchor_x = kHalfCell, anchor_y = kHalfCell;  // the point of the picture the body scales about
  int tweenScaleX = 0, tweenScaleY = 0;
  rt::Ease easeType = rt::Ease::elastic_out;

  void on_create() override;
  void on_global_held() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("can_x", can_x); f("can_y", can_y); f("strike_glow", strike_glow); f("can", exit_stretch);
    f("complete", complete); f("ending", ending); f("portal_start", portal_start);
    f("portal_end", portal_end); f("scale_make", scale_make); f("back_x", back_x); f("back_y", back_y);
    f("anchor_x", anchor_x); f("anchor_y", anchor_y); f("xscale", image_xscale); f("yscale", image_yscale);
  }

 private:
  void play_x(double from, double to, double seconds);
  void play_y(double from, double to, double seconds);
  void anchor(double ax, double ay, double bx, double by);
};

// The impact flash at the struck edge; its rotation tells the side (0 top, 180 bottom,
// -90 right, 90 left). Make it with strike_glow::make so that the burst is aimed.
class strike_glow : public rt::Kind<strike_glow> {
 public:
  static constexpr const char* NAME = "strike_glow";
  double scale = 0, alpha = 1;
  int shrinking = 0;  // 0 growing, 1 shrinking
  static strike_glow* make(double x, double y, double rotation);
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("alpha", alpha); f("can", shrinking); }

 private:
  void burst();
};

// A back glow at the edge opposite the hit.
class strike_back : public rt::Kind<strike_back> {
 public:
  static constexpr const char* NAME = "strike_back";
  double scale = 0, alpha = 1;
  int shrinking = 0;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("alpha", alpha); f("can", shrinking); }
};

// A spark flying out through the struck edge.
class strike_part : public rt::Kind<strike_part> {
 public:
  static constexpr const char* NAME = "strike_part";
  double scale = 0.5;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); }
};
