// The Win32, WGL and GL/GLU calls the show makes, written from what the show expects of each call; a backend
// (live, offline, web) supplies them. On Windows they are the system's own, from its headers.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)

#include "platform/windows/system.h"

#else

#include <GL/gl.h>
#include <GL/glu.h>

// ---- Basic types ---------------------------------------------------------------------------
typedef int BOOL;
// The sizes of these types are what the static_asserts on the records below depend on.
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
// These are pointer-wide, so a message can carry a pointer. LPARAM and LRESULT are signed.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uintptr_t UINT_PTR;
typedef const char* LPCSTR;
typedef char* LPSTR;

#define TRUE 1
#define FALSE 0
#define WINAPI
#define CALLBACK

// Handles are opaque pointers; the backend defines what they point at.
struct HINSTANCE__;
// Each handle kind points at its own incomplete struct, so one kind never converts to another by
// accident. Only code that sees a struct's definition can look inside it.
struct HWND__;
struct HDC__;
struct HGLRC__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
typedef HINSTANCE__* HINSTANCE;
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HGLRC__* HGLRC;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HBRUSH__* HBRUSH;
typedef HMENU__* HMENU;

// A window procedure gets every message sent or dispatched to its window. SetTimer in
// win32_core.cpp keeps no TIMERPROC.
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

// ---- Records -------------------------------------------------------------------------------
struct POINT {
    LONG x, y;
};

struct RECT {
    LONG left, top, right, bottom;
};

// GetMessageA fills this record, and DispatchMessageA hands it to the procedure of hwnd.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// RegisterClassA refuses a class without lpszClassName or lpfnWndProc.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// BeginPaint zeroes this record and then sets hdc and rcPaint.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// The pixel format request: 40 bytes, every field the show may set named.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
// The sum is 2 WORDs (4), a DWORD (8), 20 BYTEs (28) and 3 DWORDs (40), with no padding since 28
// is a multiple of 4.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "pixel format request is 40 bytes");

// The display-mode request: 148 bytes; only the fields a display mode needs are named.
struct DEVMODEA {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    BYTE dmPrinterOrPosition[16];
    BYTE dmPrinterSettings[10];
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmColourManagement[6];
};
// The sum is 32 name bytes, 4 WORDs (40), a DWORD (44), 16 + 10 + 32 printer bytes (102), a WORD
// (104), 5 DWORDs (124) and 6 more DWORDs (148).
static_assert(sizeof(DEVMODEA) == 148, "display-mode request is 148 bytes");
// Offset 104 is a multiple of 4, so no padding comes before dmBitsPerPel, and the fields after it
// keep their offsets.
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104, "bits per pixel follows the printer fields");

// ---- Constants -----------------------------------------------------------------------------
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_TIMER = 0x0113,
};

// Each of these keys equals its character code, and CharacterOfKey in win32_core.cpp returns it
// unchanged as the WM_CHAR character.
enum : WPARAM { VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20 };

enum : UINT { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_OWNDC = 0x0020 };

enum : DWORD {
    WS_POPUP = 0x80000000u,
    WS_MAXIMIZE = 0x01000000u,
    WS_CLIPSIBLINGS = 0x04000000u,
    WS_CLIPCHILDREN = 0x02000000u,
    WS_CAPTION = 0x00C00000u,
    WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u,
    WS_MINIMIZEBOX = 0x00020000u,
    WS_MAXIMIZEBOX = 0x00010000u,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

enum : int { SW_SHOWNORMAL = 1, SW_SHOWDEFAULT = 10 };

// The low four bits of a type choose the buttons, and the next four choose the icon.
enum : UINT { MB_OK = 0x00, MB_YESNO = 0x04, MB_ICONERROR = 0x10, MB_TYPEMASK = 0x0F, MB_ICONMASK = 0xF0 };
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// These are the indexes GetDeviceCaps answers. Any other index gives 0.
enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12 };

// A message's two 16-bit halves, as WM_SIZE carries the client width (low) and height (high).
constexpr LPARAM MAKELPARAM(int low, int high) {
    // For example, width 640 and height 480 give 0x01E00280, from which LOWORD gives 640 and
    // HIWORD gives 480. Each half is cut to 16 bits, so 70000 becomes 4464 and -1 becomes 0xFFFF.
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(low & 0xFFFF));
}
// Going through uintptr_t means the shift of a negative LPARAM stays defined.
constexpr WORD LOWORD(LPARAM value) { return static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM value) { return static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF); }

enum : DWORD { PFD_DOUBLEBUFFER = 0x01, PFD_DRAW_TO_WINDOW = 0x04, PFD_SUPPORT_OPENGL = 0x20 };
enum : BYTE { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };

enum : DWORD { DM_BITSPERPEL = 0x00040000u, DM_PELSWIDTH = 0x00080000u, DM_PELSHEIGHT = 0x00100000u };
enum : DWORD { CDS_FULLSCREEN = 0x04 };
enum : LONG { DISP_CHANGE_SUCCESSFUL = 0, DISP_CHANGE_FAILED = -1 };

// The id is cut to 16 bits and carried as a pointer value, not a string. LoadIconA and LoadCursorA
// in win32_core.cpp ignore the name.
#define MAKEINTRESOURCEA(id) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

// ---- Window and user services ---------------------------------------------------------------
HDC GetDC(HWND window);  // no window: the screen
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);
HWND WindowFromDC(HDC dc);

HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
WORD RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int ShowCursor(BOOL show);

// This returns FALSE only for WM_QUIT, and it blocks until some message is ready.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
void PostQuitMessage(int exitCode);

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// DISP_CHANGE_SUCCESSFUL is returned unless a size asked for is zero or negative.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

DWORD GetTickCount();

// ---- GDI pixel formats and WGL --------------------------------------------------------------
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Format 1 is the only one accepted, and a DC keeps its first format.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
BOOL SwapBuffers(HDC dc);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);

// ---- The show's entry, called by the backend's main ----------------------------------------
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

#endif
