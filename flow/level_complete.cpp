#include "flow/level_complete.h"

VUMBLY_KIND(level_complete);
