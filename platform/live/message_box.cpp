// Modal message boxes through SDL; where none can be shown the text goes to standard error with the safe answer.
#include <cstdio>
#include <cstdlib>

#include "platform/live/box_guard.h"
#include "platform/live/live.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    // Return presses the first button and Escape the last, as on Windows.
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    if ((type & MB_ICONMASK) == MB_ICONERROR) flags |= SDL_MESSAGEBOX_ERROR;
    const live::NativeWindow* native = live::NativeOf(owner);

    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = native ? native->sdl : nullptr;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    bool quit = false;
    {
        live::BoxGuard guard;
        // A quit signal that SDL caught before the guard was on counts as one that comes while the box shows.
        SDL_PumpEvents();
        if (!SDL_HasEvent(SDL_QUIT) && SDL_ShowMessageBox(&box, &pressed) != 0) pressed = -1;
        quit = guard.QuitRequested() || SDL_HasEvent(SDL_QUIT);
    }
    if (!quit && pressed >= 0) return pressed;

    // No box (no display, a failure, or closed without an answer): the safe answer.
    const int answer = yesNo ? IDNO : IDOK;
    std::fprintf(stderr, "%s: %s [%s]\n", box.title, box.message, answer == IDNO ? "No" : "OK");
    if (quit) {
        // Nothing of the show is on the screen yet: the program ends as a closed window would end it.
        if (!MainWindow()) std::exit(0);
        live::RequestClose();
    }
    return answer;
}
