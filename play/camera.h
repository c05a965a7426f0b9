// The room-look and camera controller.
#pragma once

#include "runtime/game.h"
#include "state/room_table.h"

class control : public rt::Kind<control> {
 public:
  static constexpr const char* NAME = "control";
  double shake = 0;      // screen-shake amplitude; set, never added to; x0.7 a frame
  double color = 152;    // hue of background layer 0
  int small_screen = 0;  // starts the first tutorial room's zoom-out
  double dist_x = 360, dist_y = 0;
  double window_offset = 0, window_size = 0, window_size_h = 0;
  double wz = 16, hz = 0;

  void on_create() override;
  void on_step() override;
  void on_wheel(int dir) override;
  void fields(rt::FieldList& f) const override {
    f("shake", shake); f("color", color); f("small_screen", small_screen); f("dist_x", dist_x);
    f("dist_y", dist_y); f("window_offset", window_offset); f("window_size", window_size);
    f("window_size_h", window_size_h); f("wz", wz); f("hz", hz);
  }

  // The window's aspect classes by height / width: 1 in [1, 1.5), 2 in [1.5, 1.9], 3 from 2 on,
  // 0 for any other ratio.
  static int aspect_class(double ratio);

 private:
  const RoomRecord* room_ = &kUnlistedRoom;  // its room's camera and hue, found once at creation
  void zoom_out();
};
