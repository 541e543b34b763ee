// Under Wine every top-level window stands on an X window of the host, which another X client can destroy (Windows
// itself lets no other program destroy a window). Wine then carries on with a window nothing shows, and the song
// would play to its end unseen; all that changes is that the window no longer names an X window.
#include "platform/windows/window_loss.h"

namespace {

// The window property in which Wine names a window's X window; Windows itself never sets it.
constexpr char HostWindowProperty[] = "__wine_x11_whole_window";

HWND WindowWithHost = nullptr;  // the window last seen standing on a host window
bool LossReported = false;

}  // namespace

BOOL PresentNoticingLoss(HDC dc) {
    const BOOL presented = SwapBuffers(dc);
    const HWND window = WindowFromDC(dc);
    if (!window) return presented;
    if (GetPropA(window, HostWindowProperty)) {
        WindowWithHost = window;
    } else if (window == WindowWithHost && !LossReported) {
        LossReported = true;
        // The window's end, as the system's close brings it, but without DestroyWindow: Wine would then free the
        // GL surface of the X window that is gone, and the X error that brings ends the process with code 1. The
        // process's exit takes the window away without touching the host.
        PostMessageA(window, WM_DESTROY, 0, 0);
    }
    return presented;
}
