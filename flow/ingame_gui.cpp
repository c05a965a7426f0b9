#include "flow/ingame_gui.h"

VUMBLY_KIND(main_gui);
