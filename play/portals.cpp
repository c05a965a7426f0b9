#include "play/portals.h"

VUMBLY_KIND(portal_parent);
