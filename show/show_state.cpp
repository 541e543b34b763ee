// The scene timeline's state and its reset.
#include "show/show_state.h"

ShowState Show;

void ResetShowState() { Show = ShowState{}; }
