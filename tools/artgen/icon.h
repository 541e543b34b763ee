// The program's icon for the desktop's menu: the tunnel with a smiling sun at its end.
#pragma once

#include "tools/artgen/canvas.h"

// 256 by 256, transparent around a rounded tile.
Canvas DrawIcon();
