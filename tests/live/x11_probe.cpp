// What xdotool cannot do for the end-to-end tests: close a window as a window manager does, and read the
// pointer's cursor image.
//   x11_probe close WINDOW   sends WM_DELETE_WINDOW, as a close box or Alt+F4 would
//   x11_probe cursor         prints how many pixels of the current cursor are not transparent
//   x11_probe atom NAME      creates an atom, as a window manager creates the ones it reads
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

int SendClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int CountCursorPixels(Display* display) {
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "x11_probe: no XFIXES extension\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "x11_probe: no cursor image\n");
        return 1;
    }
    long opaque = 0;
    for (long i = 0; i < static_cast<long>(image->width) * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xFF) ++opaque;
    std::printf("%ld\n", opaque);
    XFree(image);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: cannot open the display\n");
        return 1;
    }
    int result = 2;
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        result = SendClose(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else if (argc == 2 && std::strcmp(argv[1], "cursor") == 0)
        result = CountCursorPixels(display);
    else if (argc == 3 && std::strcmp(argv[1], "atom") == 0)
        result = XInternAtom(display, argv[2], False) == None ? 1 : 0;
    else
        std::fprintf(stderr, "usage: x11_probe close WINDOW | x11_probe cursor | x11_probe atom NAME\n");
    XCloseDisplay(display);
    return result;
}
