// A window whose host window another program destroyed: noticed when a frame is presented, and ended as a window
// closed through the system ends.
#pragma once

#include <windows.h>

// What the show's SwapBuffers becomes on Windows (platform.h): the system's SwapBuffers, then, once the window's
// host window is seen to have gone, a WM_DESTROY posted to the window.
BOOL PresentNoticingLoss(HDC dc);
