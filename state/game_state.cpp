/*
 * Holds the one global state record and lists its fields for traces. The listing reads the live
 * record at the moment of the call, and is kept by hand: a new field appears only once it is added
 * here.
 */
#include "state/game_state.h"

#include "runtime/instance.h"

GameState game_state;

void game_state_fields(rt::FieldList& f) {
  const GameState& g = game_state;
  f("level_count", g.level_count);
  f("make_count", g.make_count);
  f("tut", g.tut);
  f("tut_start", g.tut_start);
  f("main_tut", g.main_tut);
  f("sound", g.sound);
  f("music", g.music);
  f("rating", g.rating);
  f("help", g.help);
  f("retry", g.retry);
  f("play_time", g.play_time);
  f("reload_time", g.reload_time);
  f("timer_not", g.timer_not);
  f("replay", g.replay);
  f("select", g.select);
  f("can_piano", g.can_piano);
  f("displayWidth", g.displayWidth);
  f("displayHeight", g.displayHeight);
  f("selected", g.selected);
  f("dep", g.dep);
}
