// A window destroyed by another client of the window system: noticed, and closed like any other window.
#pragma once

#include <SDL.h>

namespace live {

// Watches the show's window: from now on the errors its destruction by another client causes are taken as
// the window having gone, not as a failure of the show.
void WatchForLoss(SDL_Window* window);

// The watched window was destroyed by someone else.
bool WindowLost();

}  // namespace live
