// The application shell: the window and its GL context, the frame tick and music clock, start-up and shutdown.
#pragma once

#include "platform/win32.h"

// The window and the display, set by WinMain and the window procedure.
extern int WindowWidth;
extern int WindowHeight;
extern int DesktopWidth;
extern int DesktopHeight;
extern bool Fullscreen;
extern HDC WindowDC;
extern HGLRC GLContext;
extern UINT_PTR FrameTimerId;

// The two meshes start-up builds and shutdown releases; nothing draws them.
class Mesh;
extern Mesh* CubeMesh;
extern Mesh* SphereMesh;

// 1 once start-up has finished; the frame tick runs the show only then.
extern int ShowReady;

int SetupPixelFormat(HDC dc);
// Creates GLContext and makes it current on dc: 1, or 0 after a failure message with no context left.
int SetupGLContext(HDC dc);
LONG SetDisplayMode(int width, int height, int bitsPerPixel, DWORD flags);
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ResizeView();

struct FrameInput;

void DrawFrame(HDC dc);
// The frame's one reading of the tick count and of the song heard.
FrameInput ReadFrameInput();
// The frame drawn from a reading: the song clock set from it, a clear, opaque white, then the show once started.
void DrawFrameContent(const FrameInput& input);
void PresentFrame(HDC dc);
void ShutdownShow();

void InitShow();
// Puts every global the show owns back to its value before start-up, the scene timeline's record included, and
// frees the song's module if one is held. Textures, meshes and the GL context are forgotten, not freed.
void ResetShow();
// Start-up's camera: at z = 50 looking at the origin, 100 degrees high.
void PlaceStartCamera();
