#include "flow/level_end.h"

void level() {}
