// What both backends share of the Win32 subset: window records, classes, the message loop, display modes.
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

// The program's own data folder, where the show's files are read from when the working folder does not hold them
// (platform/data_folder.h): the installed programs name the folder their installation put the files in, before
// the show starts. Until then, and for every other program, only the working folder is read.
void SetProgramDataFolder(const std::string& folder);
// How the load messages name where the show's files come from, where that is no folder of the host's (the page's
// address); by default the data folder's full path.
void SetDataFolderName(const std::string& name);
