// What both backends share of the Win32 subset: window records, classes, the message loop, display modes.
// Each backend supplies the few native hooks declared at the bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/message_queue.h"
#include "platform/platform.h"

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

// Records a new client size and posts WM_SIZE for it (backends call this on native resizes).
void PostClientSize(HWND window, int width, int height);

// Native hooks, one set per backend.
namespace backend {
std::uint64_t ClockMs();                                     // the clock that timers run on
void PollEvents(MessageQueue& queue);                        // native events into the queue, never waits
void WaitForEvents(std::optional<std::uint64_t> untilMs);    // until an event may have come, or the time
void OpenWindow(HWND window);                                // creates the native window, not yet shown
void ShowNativeWindow(HWND window);                          // may change the client size it records
void CloseWindow(HWND window);
DisplayMode DesktopMode();
void DisplayModeChanged();                                   // the virtual mode went on or off
void SetCursorVisible(bool visible);
}  // namespace backend
