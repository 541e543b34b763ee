// Fullscreen on Windows without a display-mode change: what the show's ChangeDisplaySettingsA and ShowWindow
// become there (platform.h), so no way out of the show, a killed process included, leaves the desktop changed.
#pragma once

#include <windows.h>

// A mode of another size than the desktop's puts a black backdrop over the monitor; no mode, or the desktop's
// own size, takes it away. The display itself is never touched.
LONG VirtualChangeDisplaySettings(DEVMODEA* mode, DWORD flags);
// While the backdrop is up, shows the window above it on the largest centred area of the monitor in the shape of
// the mode asked for (4:3 for the show's 640 by 480); otherwise the system's ShowWindow. Either way the window's
// client size is posted to it once it is shown.
BOOL VirtualShowWindow(HWND window, int showCommand);
