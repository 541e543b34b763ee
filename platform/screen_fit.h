// Where a picture of a fixed shape goes on a screen of another: as large as fits, centred, black bars around.
#pragma once

struct ScreenRect {
    int x, y, width, height;
};

// The largest rectangle of the frame's shape centred on the screen; the rest of the screen is a black bar.
ScreenRect FitKeepingShape(int frameWidth, int frameHeight, int screenWidth, int screenHeight);
