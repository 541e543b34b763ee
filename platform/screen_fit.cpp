// The largest rectangle of a shape centred on a screen.
#include "platform/screen_fit.h"

ScreenRect FitKeepingShape(int frameWidth, int frameHeight, int screenWidth, int screenHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return ScreenRect{0, 0, 0, 0};
    int width = screenWidth;
    int height = screenHeight;
    const long long wide = static_cast<long long>(screenWidth) * frameHeight;
    const long long tall = static_cast<long long>(screenHeight) * frameWidth;
    if (wide > tall)
        width = static_cast<int>(tall / frameHeight);  // bars left and right
    else if (wide < tall)
        height = static_cast<int>(wide / frameWidth);  // bars above and below
    return ScreenRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}
