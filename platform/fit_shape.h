// The largest rectangle of one shape inside another, centred: how a picture keeps its shape on a screen.
#pragma once

struct ScreenRect {
    int x, y, width, height;
};

// The largest rectangle of the frame's shape centred on the screen; the rest of the screen is a black bar.
ScreenRect FitKeepingShape(int frameWidth, int frameHeight, int screenWidth, int screenHeight);
