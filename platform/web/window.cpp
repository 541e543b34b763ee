// The show's window as the page's canvas: centred at its size, or on the screen's largest area of the virtual
// mode's shape on a black page in fullscreen; the display mode, the cursor and the title.
#include <cmath>

#include "platform/screen_fit.h"
#include "platform/web/web.h"

namespace {

web::Canvas Current;
bool FramePresented = false;

int DevicePixels(double cssPixels, double ratio) { return static_cast<int>(std::lround(cssPixels * ratio)); }

}  // namespace

web::Canvas* web::CanvasOf(HWND window) { return (window && Current.window == window) ? &Current : nullptr; }

void web::PlaceCanvas(Canvas& canvas) {
    const double ratio = muzu_page_pixel_ratio();
    if (!canvas.fullscreen) {
        canvas.width = DevicePixels(canvas.shapeWidth, ratio);
        canvas.height = DevicePixels(canvas.shapeHeight, ratio);
        muzu_page_place_canvas(0, 0, 0, canvas.shapeWidth, canvas.shapeHeight, canvas.width, canvas.height);
        return;
    }
    int screenWidth = 0, screenHeight = 0;
    muzu_page_screen_size(&screenWidth, &screenHeight);
    const ScreenRect area = FitKeepingShape(canvas.shapeWidth, canvas.shapeHeight, DevicePixels(screenWidth, ratio),
                                            DevicePixels(screenHeight, ratio));
    canvas.width = area.width;
    canvas.height = area.height;
    muzu_page_place_canvas(1, area.x / ratio, area.y / ratio, area.width / ratio, area.height / ratio, area.width,
                           area.height);
}

void web::NotePresented() { FramePresented = true; }

bool web::TakePresented() {
    const bool presented = FramePresented;
    FramePresented = false;
    return presented;
}

namespace backend {

void OpenWindow(HWND window) {
    const auto virtualMode = VirtualDisplayMode();
    if (virtualMode) {
        window->clientWidth = virtualMode->width;
        window->clientHeight = virtualMode->height;
    }
    Current = web::Canvas{window, virtualMode.has_value(), window->clientWidth, window->clientHeight, 0, 0};
    muzu_page_title(window->title.c_str());
}

// The client size stays the one asked for: the drawn size comes as WM_SIZE once the GL context exists.
void ShowNativeWindow(HWND window) {
    if (web::Canvas* canvas = web::CanvasOf(window)) web::PlaceCanvas(*canvas);
}

void CloseWindow(HWND window) {
    if (!web::CanvasOf(window)) return;
    muzu_page_hide_canvas();
    Current = web::Canvas{};
}

DisplayMode DesktopMode() {
    int width = 0, height = 0;
    muzu_page_screen_size(&width, &height);
    const double ratio = muzu_page_pixel_ratio();
    return DisplayMode{DevicePixels(width, ratio), DevicePixels(height, ratio), 32};
}

// The virtual mode is the page in fullscreen: the screen itself never changes.
void DisplayModeChanged() { muzu_page_fullscreen(VirtualDisplayMode() ? 1 : 0); }

void SetCursorVisible(bool visible) { muzu_page_cursor(visible ? 1 : 0); }

}  // namespace backend
