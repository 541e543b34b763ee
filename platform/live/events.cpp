// SDL's events as the thread's messages (keys, close, size, exposure), and the wait for the next one.
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/live/live.h"
#include "platform/live/window_loss.h"

namespace {

// An event the wait took off SDL's queue; the next poll delivers it first.
std::optional<SDL_Event> WaitedEvent;
// A quit request (SIGINT, SIGTERM) that came before the window existed.
bool ClosePending = false;

// Windows' virtual-key code of a key; 0 for keys the show has no use for.
WPARAM VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>(key);
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>(key - SDLK_a + 'A');
    return 0;
}

// Repeat count 1, the scan code, and the previous key state and transition bits as Windows sets them.
LPARAM KeyFlags(const SDL_KeyboardEvent& key) {
    std::uint32_t flags = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
    if (key.type == SDL_KEYUP) flags |= (1u << 30) | (1u << 31);
    else if (key.repeat) flags |= 1u << 30;
    return static_cast<LPARAM>(flags);
}

void DeliverWindowEvent(const SDL_WindowEvent& event, live::NativeWindow& native, MessageQueue& queue) {
    HWND window = native.window;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: queue.Post(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_EXPOSED: queue.Invalidate(window); break;
    case SDL_WINDOWEVENT_MINIMIZED: PostClientSize(window, 0, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // A scaled window's client is its off-screen frame, whatever the screen does.
        if (native.scaled) {
            PostClientSize(window, native.frameWidth, native.frameHeight);
        } else {
            int width = 0, height = 0;
            SDL_GetWindowSize(native.sdl, &width, &height);
            PostClientSize(window, width, height);
        }
        break;
    default: break;
    }
}

void Deliver(const SDL_Event& event, MessageQueue& queue) {
    live::NativeWindow* native = live::NativeOf(MainWindow());
    switch (event.type) {
    case SDL_QUIT: ClosePending = true; break;
    case SDL_WINDOWEVENT:
        if (native && event.window.windowID == SDL_GetWindowID(native->sdl))
            DeliverWindowEvent(event.window, *native, queue);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const WPARAM key = VirtualKeyOf(event.key.keysym.sym); native && key)
            queue.Post(native->window, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, KeyFlags(event.key));
        break;
    default: break;
    }
}

}  // namespace

void live::RequestClose() { ClosePending = true; }

namespace backend {

void PollEvents(MessageQueue& queue) {
    if (WaitedEvent) {
        Deliver(*WaitedEvent, queue);
        WaitedEvent.reset();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Deliver(event, queue);
    // A window destroyed by another client closes as if through the window system; reported once.
    static bool lossReported = false;
    if (live::WindowLost() && !lossReported && MainWindow()) {
        queue.Post(MainWindow(), WM_CLOSE, 0, 0);
        lossReported = true;
    }
    // SDL turns SIGINT and SIGTERM into a quit event: the show ends as if its window were closed.
    if (ClosePending && MainWindow()) {
        queue.Post(MainWindow(), WM_CLOSE, 0, 0);
        ClosePending = false;
    }
}

void WaitForEvents(std::optional<std::uint64_t> untilMs) {
    if (WaitedEvent) return;
    SDL_Event event;
    int got = 0;
    if (!untilMs) {
        got = SDL_WaitEvent(&event);
    } else {
        const std::uint64_t now = ClockMs();
        if (*untilMs <= now) return;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint64_t>(*untilMs - now, INT_MAX)));
    }
    if (got) WaitedEvent = event;
}

}  // namespace backend
