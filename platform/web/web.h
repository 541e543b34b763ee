// What the web backend's pieces share: the canvas behind the show's window, and the turn the browser is owed.
#pragma once

#include "platform/web/page.h"
#include "platform/win32_core.h"

namespace web {

// The canvas the show's window is drawn on.
struct Canvas {
    HWND window = nullptr;
    // Made in the virtual display mode: drawn on the page's largest area of the mode's shape, on black.
    bool fullscreen = false;
    int shapeWidth = 0;  // the client size asked for (windowed) or the virtual mode's size (fullscreen)
    int shapeHeight = 0;
    int width = 0;  // the pixels drawn, at the device's pixel ratio
    int height = 0;
};

// The canvas of a window the show created, or nullptr.
Canvas* CanvasOf(HWND window);
// Shows the canvas at its place for the page as it is now and records the pixels it is drawn at.
void PlaceCanvas(Canvas& canvas);

// A frame was handed to the browser, which shows it only once the program gives it a turn.
void NotePresented();
// Whether a frame was presented since the last call.
bool TakePresented();

}  // namespace web
