#include "state/room_table.h"

#include "runtime/game.h"

const RoomRecord& current_room() {
  const rt::RoomSequence& list = rt::rooms();
  // The game's own room list is built from the table, so the current index finds its record.
  if (const RoomRecord* r = room_at(list.index()); r && list.name() == r->name) return *r;
  const RoomRecord* r = room_record(list.name());
  return r ? *r : kUnlistedRoom;
}
