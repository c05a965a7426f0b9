#include "play/body.h"

VUMBLY_KIND(vumble_stuff);
