#include "play/move_block.h"

VUMBLY_KIND(move_block);
