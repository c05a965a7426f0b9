#include "flow/tutorial.h"

VUMBLY_KIND(swipe);
VUMBLY_KIND(vumble_tut);
VUMBLY_KIND(start_tut);
VUMBLY_KIND(gui_text);
VUMBLY_KIND(gui_text_tri);
VUMBLY_KIND(tutorial_text);
