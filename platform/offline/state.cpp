// The offline backend's settings and counters, and the show's entry as a process would call it.
#include "platform/offline/state.h"

#include <utility>

namespace offline {

State& CurrentState() {
    static State* state = new State();  // never destroyed: the show's exit handlers still call in
    return *state;
}

void Configure(Settings settings) {
    State& state = CurrentState();
    state.settings = std::move(settings);
    state.framesAtConfigure = state.framesPresented;
    state.answersUsed = 0;
    state.escapePosted = false;
    state.closePosted = false;
}

HINSTANCE ShowInstance() { return reinterpret_cast<HINSTANCE>(&CurrentState()); }

void NoteEvent(const char* event) {
    const EventSink& sink = CurrentState().settings.eventSink;
    if (sink) sink(event);
}

std::uint64_t FramesPresented() { return CurrentState().framesPresented; }

std::uint64_t ShowTimeMs() { return CurrentState().clockMs; }

bool CursorVisible() { return CurrentState().cursorVisible; }

}  // namespace offline
