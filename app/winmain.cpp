// Process entry, the show's one window, its GL context and the window procedure.
#include <cstring>

#include "app/app.h"
#include "platform/show_timing.h"
#include "render/camera.h"

// WindowWidth and WindowHeight start at 640 by 480, the size the window is created at and the
// fullscreen mode is set to. WM_SIZE replaces them with the client size once the GL context
// exists.
int WindowWidth = 640;
int WindowHeight = 480;
// WinMain reads the desktop size from the screen before any mode change, so ShutdownShow can
// switch back to it.
int DesktopWidth = 0;
int DesktopHeight = 0;
bool Fullscreen = false;
HDC WindowDC = nullptr;
HGLRC GLContext = nullptr;
UINT_PTR FrameTimerId = 0;

// Only the colour depth, width and height are marked in dmFields, so the refresh rate is left to
// the system. The result of ChangeDisplaySettingsA is returned, and the callers here ignore it.
LONG SetDisplayMode(int width, int height, int bitsPerPixel, DWORD flags) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    return ChangeDisplaySettingsA(&mode, flags);
}

namespace {

// Without a working pixel format or context the show cannot draw at all: say which step failed.
int ReportGLFailure(HDC dc, const char* failure) {
    // The box is owned by the window that holds dc. The result is always 0, so a failing step can
    // return this call's result directly.
    MessageBoxA(WindowFromDC(dc), failure, "OpenGL application error", MB_ICONERROR);
    return 0;
}

}  // namespace

int SetupPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR request;
    std::memset(&request, 0, sizeof request);
    request.nSize = sizeof request;
    request.nVersion = 1;
    // Double buffering is needed because PresentFrame swaps buffers. The colour depth asked for is
    // the display's current one.
    request.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = static_cast<BYTE>(GetDeviceCaps(dc, BITSPIXEL));
    request.iLayerType = PFD_MAIN_PLANE;

    // ChoosePixelFormat picks the closest format the driver offers, or 0 when none fits.
    const int format = ChoosePixelFormat(dc, &request);
    if (format == 0) return ReportGLFailure(dc, "Failed to find acceptable pixel format.");
    if (SetPixelFormat(dc, format, &request) != TRUE) return ReportGLFailure(dc, "Failed to set pixel format.");
    return 1;
}

int SetupGLContext(HDC dc) {
    // After either failure GLContext is null, which keeps WM_PAINT and WM_SIZE from touching GL.
    GLContext = wglCreateContext(dc);
    if (!GLContext) return ReportGLFailure(dc, "Failed to create the OpenGL rendering context.");
    if (wglMakeCurrent(dc, GLContext) != TRUE) {
        wglDeleteContext(GLContext);
        GLContext = nullptr;
        return ReportGLFailure(dc, "Failed to make the OpenGL rendering context current.");
    }
    return 1;
}

// The viewport always covers the whole client area from its lower left corner, and the camera is
// applied after it.
void ResizeView() {
    glViewport(0, 0, WindowWidth, WindowHeight);
    ApplyCamera();
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // WM_CREATE arrives inside CreateWindowExA, before any GL context exists. The timer only
        // asks for repaints, so every frame is drawn through WM_PAINT.
        FrameTimerId = SetTimer(window, 1, FramePeriodMs, nullptr);
        return 0;
    case WM_TIMER:
        // FALSE skips erasing the background, since each frame clears the whole buffer itself.
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        // Paints sent by ShowWindow and UpdateWindow come before the context exists and go to
        // DefWindowProcA instead.
        if (!GLContext) break;
        {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint validate the region, so the paint is not sent again at once.
            // Drawing goes to WindowDC, the class's own DC, not to the DC in paint.
            BeginPaint(window, &paint);
            DrawFrame(WindowDC);
            EndPaint(window, &paint);
        }
        return 0;
    case WM_SIZE:
        if (!GLContext) break;
        // The new client width and height are packed in the low and high words of lParam.
        WindowWidth = LOWORD(lParam);
        WindowHeight = HIWORD(lParam);
        ResizeView();
        return 0;
    case WM_CHAR:
        // Any character other than escape goes on to DefWindowProcA.
        if (wParam != VK_ESCAPE) break;
        // The show is shut down before the window goes away. WM_DESTROY then restores the display
        // and deletes the context.
        ShutdownShow();
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Null and 0 return the display to its stored mode. In a window it changes nothing.
        ChangeDisplaySettingsA(nullptr, 0);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(GLContext);
        KillTimer(window, FrameTimerId);
        // Posting WM_QUIT makes GetMessageA return 0, which ends WinMain's loop with wParam 0.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // The desktop size is taken here, before the fullscreen mode can change it.
    HDC screen = GetDC(nullptr);
    DesktopWidth = GetDeviceCaps(screen, HORZRES);
    DesktopHeight = GetDeviceCaps(screen, VERTRES);

    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    // CS_OWNDC gives the window one DC for its whole life, so the pixel format set on WindowDC
    // stays with it.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "OpenGL";
    RegisterClassA(&windowClass);

    Fullscreen = false;
    // Fullscreen is chosen only by answering Yes.
    if (MessageBoxA(nullptr, "fullscreen?", "^_^", MB_YESNO) == IDYES) Fullscreen = true;

    HWND window;
    if (Fullscreen) {
        // The display is switched to the window size at 32 bits first. Then a borderless popup
        // covers it, and the cursor is hidden.
        SetDisplayMode(WindowWidth, WindowHeight, 32, CDS_FULLSCREEN);
        window = CreateWindowExA(0, "OpenGL", " vorka muzu?",
                                 WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MAXIMIZE, 0, 0, WindowWidth,
                                 WindowHeight, nullptr, nullptr, instance, nullptr);
        ShowCursor(FALSE);
    } else {
        window = CreateWindowExA(0, "OpenGL", " vorka muzu?",
                                 WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MAXIMIZE,
                                 0, 0, WindowWidth, WindowHeight, nullptr, nullptr, instance, nullptr);
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    WindowDC = GetDC(window);
    // The pixel format must be set before a context can be created, and the context is only tried
    // if the format succeeded.
    if (!SetupPixelFormat(WindowDC) || !SetupGLContext(WindowDC)) {
        // Leaving now must not strand the desktop in the show's display mode; the show never ran, a failure.
        if (Fullscreen) ChangeDisplaySettingsA(nullptr, 0);
        return 1;
    }

    // InitShow needs the current context, and only it sets ShowReady, which opens the show to the
    // frame tick.
    InitShow();

    MSG message;
    // GetMessageA returns 0 for WM_QUIT and -1 on an error, and either one ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ReleaseDC(window, WindowDC);
    return static_cast<int>(message.wParam);
}
