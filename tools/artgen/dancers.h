// The two dancers, two frames each, 512 by 512 and keyed.
#pragma once

#include "tools/artgen/canvas.h"

// dancer 1 or 2, frame 1 or 2.
Canvas DrawDancer(int dancer, int frame);
