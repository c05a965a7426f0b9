#include "play/camera.h"

VUMBLY_KIND(control);
