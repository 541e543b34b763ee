// What the web backend's pieces share: the canvas behind the show's window, and the turn the browser is owed.
//
// The web backend runs the show in a page: a canvas, the page's key events, its own message boxes, our own
// player over Web Audio. Built with emscripten; depends on WebGL 2, through our OpenGL 1.1 layer (gl/), and on
// asyncify, so that the show's waits return to the browser. Limits: the layer draws what the show draws and no
// more; fullscreen is the browser's, and the page cannot tell the browser's own fullscreen key from Esc, so
// leaving fullscreen either way ends the show as Esc does; only our own player plays the song.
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
