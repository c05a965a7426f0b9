/*
 * Tests the four places 50 px from the square one at a time and reports a boxed-in square only
 * when all four are blocked; the square's own step destroys it once the square is in motion.
 */
#include "play/stuck.h"

#include "play/board_events.h"
#include "play/square.h"
#include "play/trail.h"
#include "play/walls.h"
#include "runtime/assets.h"

VUMBLY_KIND(check_player_stuck);

void check_player_stuck::on_create() {
  mask_index = rt::spr("check_player_stuck");
  image_xscale = 0.5;
  if (const vumble* sq = rt::first<vumble>()) {
    x = sq->x;
    y = sq->y;
  }
}

void check_player_stuck::on_step() {
  const vumble* sq = rt::first<vumble>();
  if (!sq) return;

  if (time <= 0 && probed == 0 && angle <= 4) {
    static const double kOffset[][2] = {{-50, 0}, {0, 50}, {50, 0}, {0, -50}};
    x = sq->x + kOffset[angle - 1][0];
    y = sq->y + kOffset[angle - 1][1];
    if (col == 0 && (place_meeting<wall_collision>(x, y) || place_meeting<vumble_back2>(x, y) ||
                     place_meeting<vumble_back>(x, y) || place_meeting<vumble_back_fake>(x, y))) {
      ++blocked_sides;
      col = 1;
    }
    probed = 1;
    // Already counted down once in this step, so the next probe comes ten steps later.
    time = 10;
    ++angle;
  }

  --time;
  if (time == 0) {
    probed = 0;
    col = 0;
  }

  if (angle >= 5) {
    // Four hits raise the count from 1 to 5; x, y is still the place of the last probe.
    if (blocked_sides == 5) board_events().boxed_in(x, y);
    destroy();
  }
}

void check_player_stuck::fields(rt::FieldList& f) const {
  f("time", time); f("angle", angle); f("trig", blocked_sides); f("col", col); f("make", probed);
}
