// The Win32 window and message services over the shared queue; native work goes through backend hooks.
#include "platform/win32_core.h"

#include <cstring>
#include <map>
#include <memory>


namespace {

// The screen's DC has no window. Its address is also the non-null handle that LoadIconA and
// LoadCursorA return.
HDC__ ScreenDC{nullptr, 0};
// Registering a name again replaces that class.
std::map<std::string, WNDCLASSA> WindowClasses;
// At most one window exists at a time. After DestroyWindow the record stays here, marked
// destroyed, until the next creation replaces it.
std::unique_ptr<HWND__> CreatedWindow;
// This is empty while the desktop's own mode is in effect.
std::optional<DisplayMode> CurrentVirtualMode;
// The count starts at 0, shown. The cursor is hidden once the count drops below zero.
int CursorCount = 0;

// A handle is only honoured while it names the created window and that window is not yet
// destroyed, so a stale handle is refused.
HWND LiveWindow(HWND window) {
    return (window && window == CreatedWindow.get() && !window->destroyed) ? window : nullptr;
}

// The character a key press gives, as TranslateMessage would produce it; 0 when none.
WPARAM CharacterOfKey(WPARAM virtualKey) {
    if (virtualKey == VK_ESCAPE || virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN ||
        virtualKey == VK_SPACE)
        return virtualKey;
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    // No shift state is kept, so a letter always gives lower case: 'Q' gives 'q'.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
    return 0;
}

}  // namespace

MessageQueue& ThreadQueue() {
    static MessageQueue queue;
    return queue;
}

HWND MainWindow() { return LiveWindow(CreatedWindow.get()); }

std::optional<DisplayMode> VirtualDisplayMode() { return CurrentVirtualMode; }

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!LiveWindow(window)) return 0;
    return window->procedure(window, message, wParam, lParam);
}

void PostClientSize(HWND window, int width, int height) {
    // An unchanged size posts nothing, so repeated native reports of one size do not fill the
    // queue.
    if (!LiveWindow(window) || (window->clientWidth == width && window->clientHeight == height)) return;
    window->clientWidth = width;
    window->clientHeight = height;
    ThreadQueue().Post(window, WM_SIZE, 0, MAKELPARAM(width, height));
}

HDC GetDC(HWND window) {
    if (!window) return &ScreenDC;
    return LiveWindow(window) ? &window->dc : nullptr;
}

int ReleaseDC(HWND, HDC) { return 1; }

HWND WindowFromDC(HDC dc) { return dc ? dc->window : nullptr; }

// The DC is ignored. While a virtual mode is on, its sizes are reported: after asking for 640x480,
// HORZRES gives 640 while the screen stays as it was.
int GetDeviceCaps(HDC, int index) {
    const DisplayMode mode = CurrentVirtualMode ? *CurrentVirtualMode : backend::DesktopMode();
    switch (index) {
    case HORZRES: return mode.width;
    case VERTRES: return mode.height;
    case BITSPIXEL: return mode.bitsPerPixel;
    default: return 0;
    }
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(&ScreenDC); }

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(&ScreenDC); }

WORD RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    WindowClasses[windowClass->lpszClassName] = *windowClass;
    // The count of classes serves as a nonzero result. Registering a known name again returns the
    // same count.
    return static_cast<WORD>(WindowClasses.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND,
                     HMENU, HINSTANCE, void*) {
    const auto found = className ? WindowClasses.find(className) : WindowClasses.end();
    if (found == WindowClasses.end() || MainWindow()) return nullptr;
    CreatedWindow = std::make_unique<HWND__>();
    HWND window = CreatedWindow.get();
    window->procedure = found->second.lpfnWndProc;
    window->title = title ? title : "";
    window->style = style;
    window->position = POINT{x, y};
    window->clientWidth = width;
    window->clientHeight = height;
    window->dc = HDC__{window, 0};
    // The backend sees the window before its procedure does. The web backend replaces the client
    // size with the virtual mode's there.
    backend::OpenWindow(window);
    SendToWindow(window, WM_CREATE, 0, 0);
    return window;
}

BOOL ShowWindow(HWND window, int) {
    if (!LiveWindow(window)) return FALSE;
    const bool wasShown = window->shown;
    backend::ShowNativeWindow(window);
    window->shown = true;
    // Only the first show sends WM_SIZE and marks the window for painting. Later shows only place
    // the native window again.
    if (!wasShown) {
        SendToWindow(window, WM_SIZE, 0, MAKELPARAM(window->clientWidth, window->clientHeight));
        ThreadQueue().Invalidate(window);
    }
    return wasShown ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    if (!LiveWindow(window)) return FALSE;
    if (ThreadQueue().IsInvalid(window)) SendToWindow(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL DestroyWindow(HWND window) {
    if (!LiveWindow(window)) return FALSE;
    // WM_DESTROY must be sent before the window is marked destroyed, because SendToWindow drops
    // messages to dead windows.
    SendToWindow(window, WM_DESTROY, 0, 0);
    window->destroyed = true;
    ThreadQueue().ForgetWindow(window);
    backend::CloseWindow(window);
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    // Validating here ends the invalid state for procedures that leave WM_PAINT to this default.
    case WM_PAINT: ThreadQueue().Validate(window); return 0;
    default: return 0;
    }
}

int ShowCursor(BOOL show) {
    // ShowCursor(FALSE) from 0 gives -1 and hides the cursor. A later ShowCursor(TRUE) gives 0 and
    // shows it.
    CursorCount += show ? 1 : -1;
    backend::SetCursorVisible(CursorCount >= 0);
    return CursorCount;
}

BOOL GetMessageA(MSG* message, HWND, UINT, UINT) {
    MessageQueue& queue = ThreadQueue();
    for (;;) {
        backend::PollEvents(queue);
        if (queue.Take(backend::ClockMs(), message)) return message->message == WM_QUIT ? FALSE : TRUE;
        // When nothing is ready, this waits until native events arrive or the next timer is due,
        // then polls again.
        backend::WaitForEvents(queue.NextTimerDue());
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    const WPARAM character = CharacterOfKey(message->wParam);
    if (!character) return FALSE;
    // The character is posted, so it arrives after the key-down that is being dispatched.
    ThreadQueue().Post(message->hwnd, WM_CHAR, character, message->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (!message) return 0;
    return SendToWindow(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) { ThreadQueue().PostQuit(exitCode); }

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC) {
    if (!LiveWindow(window)) return 0;
    // The timer is keyed by window and id. The returned id is the caller's own, and the callback
    // is not kept.
    ThreadQueue().StartTimer(window, id, periodMs, backend::ClockMs());
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) { return ThreadQueue().StopTimer(window, id) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    if (!LiveWindow(window)) return FALSE;
    ThreadQueue().Invalidate(window);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!LiveWindow(window)) return nullptr;
    ThreadQueue().Validate(window);
    if (paint) {
        std::memset(paint, 0, sizeof *paint);
        paint->hdc = &window->dc;
        // The queue keeps no region, so the paint rectangle is always the whole client area.
        paint->rcPaint = RECT{0, 0, window->clientWidth, window->clientHeight};
    }
    return &window->dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    const DisplayMode desktop = backend::DesktopMode();
    std::optional<DisplayMode> wanted;
    if (mode) {
        // Fields the request leaves unset keep the current virtual mode's values, or the desktop's
        // values when no virtual mode is on. The flags are ignored.
        DisplayMode asked = CurrentVirtualMode ? *CurrentVirtualMode : desktop;
        if (mode->dmFields & DM_PELSWIDTH) asked.width = static_cast<int>(mode->dmPelsWidth);
        if (mode->dmFields & DM_PELSHEIGHT) asked.height = static_cast<int>(mode->dmPelsHeight);
        if (mode->dmFields & DM_BITSPERPEL) asked.bitsPerPixel = static_cast<int>(mode->dmBitsPerPel);
        if (asked.width <= 0 || asked.height <= 0) return DISP_CHANGE_FAILED;
        // Asking for the desktop's own size is the way back to it.
        if (asked.width != desktop.width || asked.height != desktop.height) wanted = asked;
    }
    // With a 1920x1080 desktop, asking for 640x480 turns the virtual mode on. A null mode or a
    // request for 1920x1080 turns it off. A change of bit depth alone is recorded but does not
    // reach the backend.
    const bool changed = wanted.has_value() != CurrentVirtualMode.has_value() ||
                         (wanted && (wanted->width != CurrentVirtualMode->width ||
                                     wanted->height != CurrentVirtualMode->height));
    CurrentVirtualMode = wanted;
    if (changed) backend::DisplayModeChanged();
    return DISP_CHANGE_SUCCESSFUL;
}
