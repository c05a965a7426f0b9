#include "flow/tutorial.h"

VUMBLY_KIND(swipe);
VUMBLY_KIND(vumble_tut);
VUMBLY_KIND(start_tut);
