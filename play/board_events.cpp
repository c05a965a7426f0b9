/*
 * Keeps one listener pointer, with a do-nothing BoardEvents standing in for null.
 */
#include "play/board_events.h"

namespace {
BoardEvents no_listener;
BoardEvents* listener = nullptr;
}  // namespace

void set_board_events(BoardEvents* events) { listener = events; }

BoardEvents& board_events() { return listener ? *listener : no_listener; }
