// The offline backend's process-wide state, shared by its clock, window, GL and sound parts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/offline/offline.h"

namespace offline {

struct State {
    Settings settings;
    std::uint64_t clockMs = 0;  // virtual time since start; advances only while the show waits
    std::uint64_t framesPresented = 0;
    std::uint64_t framesAtConfigure = 0;  // the scripted input counts frames from here
    std::size_t answersUsed = 0;
    bool escapePosted = false;
    bool closePosted = false;
    bool cursorVisible = true;
};

// Lives until the process ends, so exit handlers and static destructors may still use the backend.
State& CurrentState();

// The sound part's side of the clock: render the sound for the virtual time that passed, and hand what has
// been rendered to the sink along with a presented frame.
// Hands one step of the way out to the event sink, if there is one.
void NoteEvent(const char* event);

void AdvanceSound(std::uint64_t elapsedMs);
void HandOutSound();

}  // namespace offline
