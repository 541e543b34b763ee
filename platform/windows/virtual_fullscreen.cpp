// The black backdrop over the monitor and the show's window placed on the area of it of the asked mode's shape.
#include "platform/windows/virtual_fullscreen.h"

#include "platform/screen_fit.h"

namespace {

HWND Backdrop = nullptr;
HWND PlacedWindow = nullptr;  // the show's window, owned by the backdrop while it is up
SIZE AskedMode{};             // the mode the show asked for: its window takes this shape

RECT PrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

LRESULT CALLBACK BackdropProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A click on the bars leaves the show's window active.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcA(window, message, wParam, lParam);
}

void RaiseBackdrop() {
    if (Backdrop) return;
    static const ATOM backdropClass = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = BackdropProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = "muzu backdrop";
        return RegisterClassA(&windowClass);
    }();
    const RECT monitor = PrimaryMonitor();
    // No taskbar button and never active: the show's window stands for the show.
    Backdrop = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MAKEINTATOM(backdropClass), "", WS_POPUP,
                               monitor.left, monitor.top, monitor.right - monitor.left, monitor.bottom - monitor.top,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (Backdrop) ShowWindow(Backdrop, SW_SHOWNOACTIVATE);
}

// The show's window procedure takes a size only once its GL context exists, which comes after the window is
// shown (a window made maximised, or placed on the backdrop, has its size before that): the size arrives again
// as a message the show reads from its loop.
void PostClientSize(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client)) return;
    PostMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void LowerBackdrop() {
    // The show's window is let go first, so destroying its owner cannot take it along.
    if (PlacedWindow && IsWindow(PlacedWindow)) SetWindowLongPtrA(PlacedWindow, GWLP_HWNDPARENT, 0);
    PlacedWindow = nullptr;
    if (Backdrop) DestroyWindow(Backdrop);
    Backdrop = nullptr;
}

}  // namespace

LONG VirtualChangeDisplaySettings(DEVMODEA* mode, DWORD) {
    if (!mode) {
        LowerBackdrop();
        return DISP_CHANGE_SUCCESSFUL;
    }
    const RECT monitor = PrimaryMonitor();
    const LONG desktopWidth = monitor.right - monitor.left;
    const LONG desktopHeight = monitor.bottom - monitor.top;
    const LONG width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<LONG>(mode->dmPelsWidth) : desktopWidth;
    const LONG height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<LONG>(mode->dmPelsHeight) : desktopHeight;
    if (width <= 0 || height <= 0) return DISP_CHANGE_FAILED;
    // Asking for the desktop's own size is the way back to it.
    if (width == desktopWidth && height == desktopHeight) {
        LowerBackdrop();
    } else {
        AskedMode = SIZE{width, height};
        RaiseBackdrop();
    }
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL VirtualShowWindow(HWND window, int showCommand) {
    if (window == Backdrop) return ShowWindow(window, showCommand);
    if (!Backdrop) {
        const BOOL wasVisible = ShowWindow(window, showCommand);
        PostClientSize(window);
        return wasVisible;
    }
    PlacedWindow = window;
    // Owned by the backdrop, the window always stays above it; it keeps its own taskbar button.
    SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Backdrop));
    SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MAXIMIZE));
    const BOOL wasVisible = ShowWindow(window, SW_SHOWNORMAL);
    const RECT monitor = PrimaryMonitor();
    const ScreenRect area = FitKeepingShape(AskedMode.cx, AskedMode.cy, monitor.right - monitor.left,
                                            monitor.bottom - monitor.top);
    SetWindowPos(window, HWND_TOP, monitor.left + area.x, monitor.top + area.y, area.width, area.height,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    PostClientSize(window);
    return wasVisible;
}
