// The show's message boxes on Windows: its UTF-8 text shown through the wide-character call, so a folder named
// in any script reads as it is spelled.
#pragma once

#include <windows.h>

// What the show's MessageBoxA becomes on Windows (system.h): MessageBoxW with text and caption from UTF-8.
int MessageBoxUtf8(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
