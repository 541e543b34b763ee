// The Windows build's Win32, WGL and GL: the system's own headers, with the calls the show makes that this build
// answers itself redirected to ours.
//
// The Windows backend is the system itself for the window, input, WGL and GL (user32, gdi32, opengl32, glu32);
// ours are the files' paths, the fullscreen backdrop, a window lost to another program and the sound output over
// WASAPI (ole32) or waveOut (winmm). Built with mingw-w64, linked statically. Limits: fullscreen never changes
// the display mode; only our own player plays the song.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/windows/message_box.h"
#include "platform/windows/virtual_fullscreen.h"
#include "platform/windows/window_loss.h"

// Fullscreen never changes the display mode: these two give the show a black backdrop over the monitor with
// its window on the largest 4:3 area of it, so no way out can leave the desktop in another mode.
#define ChangeDisplaySettingsA VirtualChangeDisplaySettings
#define ShowWindow VirtualShowWindow
// The show's text is UTF-8: its boxes show it through the wide-character call.
#define MessageBoxA MessageBoxUtf8
// A window destroyed by another program ends the show as a window closed through the system does, as on Linux.
#define SwapBuffers PresentNoticingLoss
