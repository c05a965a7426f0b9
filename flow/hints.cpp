#include "flow/hints.h"

VUMBLY_KIND(help_arrow);
VUMBLY_KIND(help_gui);
