#include "flow/stuck.h"

VUMBLY_KIND(check_player_stuck);
