/*
 * Runs the jobs that outlast a single room, on one persistent object that ensure_active() creates
 * when none exists. Creation starts analytics, the saved state and ads. After that, on_step polls
 * flags in game_state and on the object itself, and turns them into videos, prompts and room
 * changes. on_room_start refreshes the room record that on_step reads. Ad results arrive through
 * on_async, which matches their type text to one of the free functions at the end.
 */
#include "flow/active.h"

#include <string>

#include "build_settings.h"
#include "flow/hint_offer.h"
#include "flow/hints.h"
#include "flow/rating.h"
#include "play/square.h"
#include "runtime/ads.h"
#include "runtime/analytics.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/input.h"
#include "runtime/json.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "state/save_file.h"

VUMBLY_KIND(active);

// Asks whether the name is registered before looking it up, so an unknown name gives -1 and never
// reaches rt::snd.
int sound_named(std::string_view name) { return rt::sound_known(name) ? rt::snd(name) : -1; }

void ensure_active() {
  if (!rt::exists<active>()) rt::create<active>(0, 0);
}

void active::on_create() {
  persistent = true;
  // on_step dereferences this pointer without a null test, so it must be set before the first
  // step.
  room_record_ = &current_room();
  rt::analytics().start(build_settings::analytics_id, build_settings::app_name, build_settings::app_version,
                        build_settings::package_id);
  game_state_startup();
  rating_asked = 0;
  rate_count = 0;
  rt::ads().start(build_settings::ad_publisher_id, 0);
  interstitial_due = 0;
  rt::ads().load_video();
  rt::ads().load_rewarded();
}

void active::on_step() {
  GameState& g = game_state;
  if (rt::key_pressed(rt::key::home)) rt::room_goto_next();

  const int bg = sound_named("bg");
  if (!g.music && rt::audio().sound_playing(bg)) rt::audio().stop_sound(bg);

  if (g.help && !rt::exists<help_arrow>()) rt::create<help_arrow>(0, 0);

  // A request is cleared in the step that serves it, so one request shows one video. The counters
  // restart only from a play_time of 4 up: at 3 the video is still requested, but play_time stays
  // 3 and keeps counting towards the next.
  if (interstitial_due == 1) {
    rt::ads().show_video();
    if (g.play_time >= 4) {
      g.reload_time = 0;
      g.play_time = 0;
    }
    interstitial_due = 0;
  }

  make_hint_offers();  // at the fifth and the tenth counted restart

  if (rt::key_pressed(rt::key::divide)) rt::room_goto(level_select_page(3).name);

  const vumble* v = rt::first<vumble>();
  // The prompt waits until a vumble exists with flying at 0. Setting rating_asked then blocks this
  // test, and also the key test below in the same step.
  if (rate_count >= 2 && v && v->flying == 0 && rating_asked == 0 && !g.rating) {
    rt::create<rating_prompt>(0, 0);
    rating_asked = 1;
    rate_count = 0;
  }
  if (rt::key_pressed(rt::key::pageup) && rating_asked == 0 && !g.rating) rt::create<rating_prompt>(0, 0);

  if (!room_record_->timer_notice) g.timer_not = false;

  if (rt::key_held(rt::key::add)) rt::view().port_h += 10;
}

// A replay lasts while its room is replayed or restarted. Leaving the room any other way (home
// from the pause overlay, the level select, the next room, a developer key) ends it, so the next
// level the player finishes counts.
void active::on_room_start() {
  // room_ still holds the previous room here, so it must be compared before it is overwritten. A
  // restart gives the same index and keeps the replay.
  const int room = rt::rooms().index();
  if (room != room_) game_state.replay = false;
  room_ = room;
  room_record_ = &current_room();
}

// ---- asynchronous results ----

void active::on_async(const rt::AsyncResult& result) {
  const rt::json& map = result.map;
  if (!map.is_object()) {
    rt::debug_log("Social Async Data is CORRUPTED");
    return;
  }
  rt::debug_log("Social Async Event...");
  // A missing type becomes empty text, which matches no handler, and a missing value becomes 0,
  // which the handlers take as failure.
  const std::string type = rt::json_text(map, "type").value_or("");
  const double value = rt::json_number(map, "value").value_or(0);
  const std::string prefix = rt::AdClient::prefix;
  // Whole strings are compared, so "_reward_loaded" does not grant a reward.
  if (type == prefix + "_reward") on_reward_granted(value);

  struct Handler {
    const char* suffix;
    void (*with_value)(double);
    void (*plain)();
  };
  // Each row fills exactly one of the two pointers. The loop calls plain unchecked when with_value
  // is null, so a new row needs one of them.
  static const Handler handlers[] = {
      {"_ad_loaded", on_ad_loaded, nullptr},         {"_ad_shown", on_ad_shown, nullptr},
      {"_ad_hidden", nullptr, on_ad_hidden},         {"_ad_clicked", nullptr, on_ad_clicked},
      {"_video_loaded", on_video_loaded, nullptr},   {"_video_shown", on_video_shown, nullptr},
      {"_video_hidden", nullptr, on_video_hidden},   {"_video_clicked", nullptr, on_video_clicked},
      {"_reward_loaded", on_reward_loaded, nullptr}, {"_reward_shown", on_reward_shown, nullptr},
      {"_reward_hidden", nullptr, on_reward_hidden}, {"_reward_clicked", nullptr, on_reward_clicked},
      {"_banner_loaded", on_banner_loaded, nullptr}, {"_banner_clicked", nullptr, on_banner_clicked},
  };
  for (const Handler& h : handlers) {
    if (type != prefix + h.suffix) continue;
    if (h.with_value) h.with_value(value);
    else h.plain();
    break;
  }
}

void on_reward_granted(double value) {
  if (value != 0) {
    // With no help_gui present the grant is only logged; nothing is stored for one created later.
    if (help_gui* gui = rt::first<help_gui>()) gui->available = 1;
    rt::debug_log("Reward OK!");
  } else {
    rt::debug_log("NO Reward!");
  }
}

void on_ad_loaded(double value) { rt::debug_log(value != 0 ? "Ad loaded!" : "Ad failed to load!"); }
void on_ad_shown(double value) { rt::debug_log(value != 0 ? "Ad shown!" : "Ad failed to show!"); }
void on_ad_hidden() { rt::debug_log("Ad hidden!"); }
void on_ad_clicked() { rt::debug_log("Ad clicked!"); }
void on_video_loaded(double value) { rt::debug_log(value != 0 ? "Video loaded!" : "Video failed to load!"); }
void on_video_shown(double value) { rt::debug_log(value != 0 ? "Video shown!" : "Video failed to show!"); }
void on_video_hidden() { rt::debug_log("Video hidden!"); }
void on_video_clicked() { rt::debug_log("Video clicked!"); }
void on_reward_loaded(double value) { rt::debug_log(value != 0 ? "Reward loaded!" : "Reward failed to load!"); }
void on_reward_shown(double value) { rt::debug_log(value != 0 ? "Reward showed!" : "Reward failed to show!"); }
void on_reward_hidden() { rt::debug_log("Reward hidden!"); }
void on_reward_clicked() { rt::debug_log("Reward clicked!"); }
void on_banner_loaded(double value) { rt::debug_log(value != 0 ? "Banner loaded!" : "Banner failed to load!"); }
void on_banner_clicked() { rt::debug_log("Banner clicked!"); }
