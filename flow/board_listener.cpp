#include "flow/board_listener.h"

#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "flow/level_end.h"
#include "flow/retry_hand.h"
#include "flow/tutorial.h"
#include "flow/veil.h"
#include "flow/widgets.h"
#include "play/board_events.h"
#include "play/move_record.h"
#include "runtime/game.h"
#include "state/game_state.h"
#include "state/room_table.h"

namespace {

class FlowListener : public BoardEvents {
 public:
  bool dialog_open() const override { return rt::exists<help_gui>(); }
  bool level_panel_shown() const override { return rt::exists<level_complete>(); }

  // Every room with a camera controller opens behind the fade-in veil.
  void room_opened() override { rt::create<start>(0, 0); }

  // The zoom veil fades out, and the caption comes in.
  void zoom_out_finished() override {
    rt::each<start_tut>([](start_tut& s) { s.holding = 0; });
    if (!rt::exists<tutorial_text>())
      spawn_tutorial_text(tutorial_texts::kCaption, tutorial_texts::kSpeed, 220, 250, 200, 1);
  }

  void move_started(int move_code) override {
    // The hint arrow examines the move.
    rt::each<help_arrow>([](help_arrow& a) { a.move_examined = 0; });
    // In the second tutorial room the swipe hand turns to show the swipe up.
    if (move_code == move_right && current_room().tutorial == TutorialStep::second)
      rt::each<swipe>([](swipe& s) { s.image_angle = 90; });
  }

  void boxed_in(double x, double y) override { offer_retry_hand(x, y); }

  void goal_entered(bool by_key) override {
    if (by_key) return;
    // The hint is used up; the interface's buttons stop acting.
    if (rt::exists<help_arrow>()) {
      game_state.help = false;
      rt::each<help_arrow>([](help_arrow& a) { a.fading = 1; });
    }
    rt::each<main_gui>([](main_gui& g) { g.buttons_active = 0; });
  }

  void level_finished() override {
    if (game_state.tut_start) rt::create<level_complete>(200, 200);
    level();
  }
};

FlowListener listener;

}  // namespace

void listen_to_board() { set_board_events(&listener); }
