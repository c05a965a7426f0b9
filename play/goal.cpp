#include "play/goal.h"

VUMBLY_KIND(reach);
VUMBLY_KIND(reach_effect);
VUMBLY_KIND(reach_active);
