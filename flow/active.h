// The persistent controller: starts the platform clients, loads the game state, and every
// frame keeps the music switch, hint mode, interstitial pacing, hint offers and the rating
// prompt going. It receives the ad network client's results.
#pragma once

#include <string_view>

#include "runtime/game.h"
#include "state/room_table.h"

class active : public rt::Kind<active> {
 public:
  static constexpr const char* NAME = "active";
  int interstitial_due = 0;  // show the video interstitial on the next step
  int rate_count = 0;        // next taps counted toward the rating prompt
  int rating_asked = 0;      // the prompt has opened (or was put off) in this run

  void on_create() override;
  void on_step() override;
  void on_room_start() override;
  void on_draw() override {}
  void on_async(const rt::AsyncResult& result) override;
  void fields(rt::FieldList& f) const override {
    f("show", interstitial_due);
    f("rate_count", rate_count);
    f("rate", rating_asked);
  }

 private:
  int room_ = -1;  // the room of the previous room start
  const RoomRecord* room_record_ = &kUnlistedRoom;  // the current room's, found at each room start
};

// A sound of the table by name, looked up at each call (-1, without a log line, while the
// sound is not in the table).
int sound_named(std::string_view name);

// Creates the controller unless one exists (the first room, the ending and some level rooms).
void ensure_active();

// The ad network results, one handler each. The value is the result's outcome (0 failure).
void on_reward_granted(double value);
void on_ad_loaded(double value);
void on_ad_shown(double value);
void on_ad_hidden();
void on_ad_clicked();
void on_video_loaded(double value);
void on_video_shown(double value);
void on_video_hidden();
void on_video_clicked();
void on_reward_loaded(double value);
void on_reward_shown(double value);
void on_reward_hidden();
void on_reward_clicked();
void on_banner_loaded(double value);
void on_banner_clicked();
