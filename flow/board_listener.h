// The game flow's side of the board's events (play/board_events.h): the hint dialog and the
// level-complete panel hold the board; the flow answers the board's news with its veils, the
// tutorial's next steps, the hint arrow, the boxed-in hand and the level's end.
#pragma once

// Registers the flow as the board's listener (at set-up, before any room is entered).
void listen_to_board();
