// The scene timeline.
#include "show/timeline.h"

void DrawShow() {}
