// Scenery and ambient effects: grass tufts, leaves around the large trees, light rays under the
// small trees, drifting motes, falling petals and the level-complete flare.
#pragma once

#include <array>

#include "runtime/game.h"

// A grass tuft pair whose top edge sways while its base stays.
class grass : public rt::Kind<grass> {
 public:
  static constexpr const char* NAME = "grass";
  double pos = 0;
  int rising = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("pos", pos); f("rising", rising); }
};

// A leaf drifting down and to the left from its tree; it restarts at its start point.
class tile_leaf : public rt::Kind<tile_leaf> {
 public:
  static constexpr const char* NAME = "tile_leaf";
  double spin = 1;        // degrees a frame
  double scale = 1;
  int multiplied = 0;     // 1 once this leaf has tried to add one
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override {
    f("spin", spin); f("scale", scale); f("multiplied", multiplied); f("alpha", image_alpha);
  }
  static constexpr int kMaxLeaves = 20;

 private:
  void start_drift();
};

// The light under a small tree: flickers, and sends two rays every 30 frames.
class tree_control : public rt::Kind<tree_control> {
 public:
  static constexpr const char* NAME = "tree_control";
  double alpha = 1;
  int started = 0;
  void on_create() override;
  void on_step() override;
  void on_alarm(int which) override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("alpha", alpha); }

 private:
  void emit();
};

// A light ray pointing down, growing in length and fading once long enough.
class tree_line : public rt::Kind<tree_line> {
 public:
  static constexpr const char* NAME = "tree_line";
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override { f("length", image_xscale); f("alpha", image_alpha); }
};

// Sends two drifting motes every 20 frames.
class atmosphere_control : public rt::Kind<atmosphere_control> {
 public:
  static constexpr const char* NAME = "atmosphere_control";
  int started = 0;
  void on_create() override;
  void on_step() override;
  void on_alarm(int which) override;

 private:
  void emit();
};

// A mote drifting down and to the left, turning and shrinking.
class atmosphere_part : public rt::Kind<atmosphere_part> {
 public:
  static constexpr const char* NAME = "atmosphere_part";
  double scale = 0.2, spin = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("spin", spin); }
};

// The petal emitter: seven petals, each a tile on its own layer, moved by shifting the layer.
class tile_part : public rt::Kind<tile_part> {
 public:
  static constexpr const char* NAME = "tile_part";
  static constexpr int kPetals = 7;
  static constexpr double kFirstDepth = 1000;
  struct Petal {
    int tile = 0;  // 0 until the petal has been added
    double scale = 0.4, hx = 0, vy = 0;
  };
  std::array<Petal, kPetals> petals{};
  void on_create() override;
  void on_alarm(int which) override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;

 private:
  void add_petal(int index);
  void new_drift(Petal& p);
};

// A mote of the level-complete layer, drawn on the GUI layer at its own position.
class level_complete_flare : public rt::Kind<level_complete_flare> {
 public:
  static constexpr const char* NAME = "level_complete_flare";
  double scale = 1, low = 0.8, alpha = 1, flash = 1;
  rt::Colour tint = rt::c_white;
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override {
    f("scale", scale); f("low", low); f("alpha", alpha); f("flash", flash);
  }
};
