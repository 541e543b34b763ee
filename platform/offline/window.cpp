// The offline backend's window and desktop: a client of fixed size on a desktop of fixed mode, whose changes are
// only noted for the tests.
#include "platform/offline/state.h"
#include "platform/win32_core.h"

using offline::CurrentState;

namespace backend {

void OpenWindow(HWND) {}

// The client keeps the size it was created with, windowed or in the virtual display mode.
void ShowNativeWindow(HWND) {}

void CloseWindow(HWND) { offline::NoteEvent("window closed"); }

DisplayMode DesktopMode() {
    return DisplayMode{offline::DesktopWidth, offline::DesktopHeight, offline::DesktopBitsPerPixel};
}

void DisplayModeChanged() { offline::NoteEvent("display mode changed"); }

void SetCursorVisible(bool visible) { CurrentState().cursorVisible = visible; }

}  // namespace backend
