// What the live, offline and web backends share of the Win32 subset: window records, classes, the message loop,
// display modes. Windows has them from the system.
// Each backend supplies the native hooks of platform/backend.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/message_queue.h"
#include "platform/win32.h"

struct HDC__ {
    HWND window;  // nullptr for the screen
    int pixelFormat;
};

struct HWND__ {
    WNDPROC procedure;
    std::string title;
    DWORD style;
    POINT position;  // where it was asked to appear, in screen coordinates
    int clientWidth;
    int clientHeight;
    HDC__ dc;  // the class owns its DC
    bool shown;
    bool destroyed;
};

struct DisplayMode {
    int width;
    int height;
    int bitsPerPixel;
};

// The process's message queue, shared with the backend that feeds it native events.
MessageQueue& ThreadQueue();

// The window the show created, or nullptr before creation and after destruction.
HWND MainWindow();

// The virtual display mode while one is on: the show sees this screen, the real one never changes.
std::optional<DisplayMode> VirtualDisplayMode();

// Sends a message straight to a window's procedure, as Windows does for sent messages.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Records a new client size and posts WM_SIZE for it; nothing when the size is the one recorded. Backends call
// it on native resizes and when they choose the size the show draws at.
void PostClientSize(HWND window, int width, int height);
