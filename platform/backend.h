// The backend contract: everything a backend supplies for the show to run on it, and what each piece must do.
// A new backend is one state record of its own plus the definitions listed here; the shared core
// (win32_core.cpp, message_queue.cpp, sound_library.cpp, host_files.cpp) implements the rest of platform.h over
// them, HostPath and HostDataFolder (host_files.h) among it, by the rule of data_folder.h. On Windows the system
// itself supplies the window, WGL and GL calls: that backend defines only HostPath and HostDataFolder (beside
// muzu.exe) and the sound output hooks, and takes the shared sound calls.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "platform/playback_clock.h"

class MessageQueue;
class ModulePlayer;
struct DisplayMode;

// ---- Calls of platform.h that each backend defines itself ------------------------------------------------
//   GetTickCount       milliseconds since the system started, wrapping at 2^32; the show's only clock.
//   MessageBoxA        shows the box modally and returns IDOK, IDYES or IDNO; MB_TYPEMASK picks the buttons.
//   main               the process's entry: sets the backend up (the program's data folder among it, for
//                      HostPath) and calls WinMain.
// And the record behind HGLRC, struct HGLRC__, holding the backend's native context.
// The GL 1.1 and GLU calls come from the GL library the backend links; a current context must exist before any.

namespace backend {

// ---- Window system hooks (win32_core.cpp) ----------------------------------------------------------------
std::uint64_t ClockMs();                                   // the clock that timers run on
void PollEvents(MessageQueue& queue);                      // native events into the queue, never waits
void WaitForEvents(std::optional<std::uint64_t> untilMs);  // until an event may have come, or the time
void OpenWindow(HWND window);                              // creates the native window, not yet shown
void ShowNativeWindow(HWND window);                        // may change the client size it records
void CloseWindow(HWND window);
DisplayMode DesktopMode();
void DisplayModeChanged();                                 // the virtual mode went on or off
void SetCursorVisible(bool visible);

// ---- GL context hooks (wgl.cpp) ----------------------------------------------------------------------------
// The shared WGL calls keep the one pixel format, its set-once rule and which context is current; a backend
// only makes and presents native contexts. Null DCs and contexts never reach these hooks.
bool CanChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& request);  // the one format fits the request
bool CanSetPixelFormat(HDC dc);                        // the DC's window can take the one format
HGLRC CreateContext(HDC dc);                           // a context for dc's window (format set), not current
bool MakeContextCurrent(HDC dc, HGLRC context);        // current on dc's window; false leaves the old one.
                                                       // A backend that draws the window at another size
                                                       // (virtual fullscreen, a capture's size) says so here
                                                       // with PostClientSize: the show hears only the WM_SIZE
                                                       // that comes once its context exists
void ReleaseCurrentContext();                          // no context current any more
void DeleteContext(HGLRC context, bool current);       // frees it; when current, none is current afterwards
BOOL Present(HDC dc, HGLRC current);                   // SwapBuffers; current may be null

// ---- Sound output hooks (sound_library.cpp) ----------------------------------------------------------------
// A backend whose output mixes in real time gets them from sound_hooks.cpp over its SoundMixer.
// The shared sound calls keep the module records, the empty-handle rule and what a module reports after it
// stops; a backend only moves rendered sound to where it is heard. A player passed in stays valid until
// ForgetPlayer is called for it.
bool OpenSoundOutput();                                    // SndInit: starts the output, silent until a play
void CloseSoundOutput();                                   // SndClose: stops at once; safe when not open
bool PlayOnOutput(ModulePlayer* player);                   // plays from the player's position; false when closed
void ForgetPlayer(ModulePlayer* player);                   // the player is about to be freed: stop using it
std::optional<HeardSound> HeardNow(const ModulePlayer* player);  // the sound heard now, from one look at the
                                                                 // output's clock; none when the backend cannot
                                                                 // say (not playing)

}  // namespace backend
