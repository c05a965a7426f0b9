// The level-finished routine, called once by the square when it leaves the top of the view.
#pragma once

void level();
