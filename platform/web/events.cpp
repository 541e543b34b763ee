// The page's events as the thread's messages (keys, leaving fullscreen, resizing, showing again), and the waits
// that give the browser its turn.
#include "platform/web/sound_output.h"
#include "platform/web/web.h"

namespace {

// After a frame the browser gets its turn to show it: up to its next animation frame, or this long where its
// animation frames come slowly (a software compositor under load), so that they never hold the show's timer up.
constexpr std::uint64_t FrameYieldLimitMs = 2;

constexpr LPARAM KeyDownFlags = 1;            // a repeat count of 1
constexpr LPARAM KeyUpFlags = 0xC0000001u;    // and the previous state and transition bits of a release

void Deliver(int kind, int value, MessageQueue& queue) {
    HWND window = MainWindow();
    if (!window) return;
    switch (kind) {
    case PageKeyDown: queue.Post(window, WM_KEYDOWN, static_cast<WPARAM>(value), KeyDownFlags); break;
    case PageKeyUp: queue.Post(window, WM_KEYUP, static_cast<WPARAM>(value), KeyUpFlags); break;
    case PageFullscreenLeft:
        // The browser's own way out of fullscreen (its Esc, a gesture) ends the show as Esc does.
        if (VirtualDisplayMode()) queue.Post(window, WM_KEYDOWN, VK_ESCAPE, KeyDownFlags);
        break;
    case PageResized:
        if (web::Canvas* canvas = web::CanvasOf(window); canvas && canvas->fullscreen) {
            web::PlaceCanvas(*canvas);
            PostClientSize(window, canvas->width, canvas->height);
        }
        break;
    case PageShown: queue.Invalidate(window); break;
    default: break;
    }
}

}  // namespace

namespace backend {

void PollEvents(MessageQueue& queue) {
    // The page shows a frame only between the program's turns: the one just drawn is shown before the next
    // message, however late the frames come.
    if (web::TakePresented()) muzu_page_wait(static_cast<double>(ClockMs() + FrameYieldLimitMs), 1);
    web::PageSound().KeepSilentClock();
    int value = 0;
    while (const int kind = muzu_page_next_event(&value)) Deliver(kind, value, queue);
}

void WaitForEvents(std::optional<std::uint64_t> untilMs) {
    muzu_page_wait(untilMs ? static_cast<double>(*untilMs) : -1.0, 0);
}

}  // namespace backend
