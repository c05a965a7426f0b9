#include "play/walls.h"

VUMBLY_KIND(wall_collision);
