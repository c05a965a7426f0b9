// The tutorial's kinds: the swipe hand, the tutorial square and the zoom veil. The speech
// bubbles and the caption are in flow/tutorial_text.h.
#pragma once

#include "play/ribbon.h"
#include "runtime/game.h"

// The swipe hand: shows a swipe again and again, rightward at angle 0, upward at angle 90.
// Frame 0 is the open hand, frame 1 the touching one; it trails a fading ribbon while touching.
class swipe : public rt::Kind<swipe> {
 public:
  static constexpr const char* NAME = "swipe";
  int waiting = 1;           // waits for the next stroke
  double time = 0;           // frames of the cycle before the stroke (up to 41)
  double time_interval = 0;  // frames since the stroke started
  double alpha = 0.6;        // the trail's alpha
  int can_alpha = 1;         // the trail is dark and ready to be lit by the next touch
  TrailHistory trail;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;

  // The cycle's frames (counted from its first step).
  static constexpr double kTouch = 30, kStroke = 39, kOpen = 60, kReturn = 90;
};

// The tutorial square of room46: opens its eye, blinks twice, greets the player and, 60 frames
// after the swipe hand appears, turns into the playable square.
class vumble_tut : public rt::Kind<vumble_tut> {
 public:
  static constexpr const char* NAME = "vumble_tut";
  double scale = 0;     // how far the eye is open: 0 shut, 1 open
  int blink = 0;        // 0 while the eye opens, 1 while it closes
  int blink_move = -1;  // half-blinks done; 4 when the blinks are done; 9 once greeted
  double time = 0;      // frames since a swipe hand exists

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;
};

// The zoom veil of room46: fades in while the greeting ends, asks the camera controller for the
// zoom-out (`small_screen`) once opaque, waits for it (`holding` 0 once the zoom-out has
// finished), then fades out and raises the tutorial step.
class start_tut : public rt::Kind<start_tut> {
 public:
  static constexpr const char* NAME = "start_tut";
  int holding = 0;    // 1 while fading in and waiting for the zoom-out
  int begin_due = 0;  // set to 1 by the creator right after creating the veil
  int del_start = 0;  // 1 once `begin_due` was taken: its end raises main_tut
  double alpha = 1;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

// The tutorial's veils lie over every piece and the scenery (the GUI layer is above them).
inline constexpr double kTutorialVeilDepth = -100000;
// The tutorial square stands above the veils: a new player sees it blink and greet them on the
// dark screen, and it stays in sight while the view zooms out.
inline constexpr double kTutorialSquareDepth = kTutorialVeilDepth - 1;

// The texts of the tutorial, exactly as shown.
namespace tutorial_texts {
inline constexpr const char* kGreeting = "Hello My Name is Vumbly#'Vumbleton'";
inline constexpr const char* kGate = "This is the 'Gate of Light'";
inline constexpr const char* kSwipe = "Swipe to Move";
inline constexpr const char* kCaption = "Tutorial";
inline constexpr const char* kCollect = "Collect Rube To Open The Gate";
inline constexpr const char* kComplete = "Tutorial Complete#\u00A0";  // ends in one no-break space
inline constexpr double kSpeed = 0.3;
}  // namespace tutorial_texts

#include "flow/tutorial_text.h"
