// The offline backend's sound output hooks: the shared module player rendered in step with the virtual clock.
#include <vector>

#include "platform/backend.h"
#include "platform/module_player.h"
#include "platform/offline/state.h"
#include "platform/sound.h"

namespace {

struct Output {
    bool open = false;
    ModulePlayer* playing = nullptr;
    std::uint64_t playedMs = 0;         // virtual time since the output opened
    std::uint64_t renderedFrames = 0;   // sound frames rendered since then
    std::vector<std::int16_t> pending;  // rendered, not yet handed out with a frame
};

Output& TheOutput() {
    static Output* output = new Output();  // never destroyed: Song's destructor runs at exit
    return *output;
}

}  // namespace

namespace offline {

void AdvanceSound(std::uint64_t elapsedMs) {
    Output& output = TheOutput();
    if (!output.open) return;
    output.playedMs += elapsedMs;
    const std::uint64_t due = output.playedMs * SoundMixRate / 1000;
    const std::size_t frames = static_cast<std::size_t>(due - output.renderedFrames);
    output.renderedFrames = due;
    const std::size_t start = output.pending.size();
    output.pending.resize(start + 2 * frames, 0);
    // Without a playing module the output plays silence, so sound and frames stay in step.
    if (output.playing) output.playing->Render(output.pending.data() + start, frames);
}

void MoveSoundOn(std::uint64_t ms) { AdvanceSound(ms); }

std::size_t ModulesHeld() { return SoundModulesHeld(); }

bool SongRepeated() {
    const Output& output = TheOutput();
    return output.playing && output.playing->Repeated();
}

void HandOutSound() {
    Output& output = TheOutput();
    const SoundSink& sink = CurrentState().settings.soundSink;
    if (sink && !output.pending.empty()) sink(output.pending.data(), output.pending.size() / 2);
    output.pending.clear();
}

}  // namespace offline

bool backend::OpenSoundOutput() {
    Output& output = TheOutput();
    offline::NoteEvent("sound opened");
    output.open = true;
    output.playedMs = 0;
    output.renderedFrames = 0;
    output.pending.clear();
    return true;
}

void backend::CloseSoundOutput() {
    // Output stops at once: sound rendered for a frame that is never presented is never heard.
    Output& output = TheOutput();
    offline::NoteEvent("sound closed");
    output.open = false;
    output.playing = nullptr;
    output.pending.clear();
}

bool backend::PlayOnOutput(ModulePlayer* player) {
    Output& output = TheOutput();
    if (!output.open) return false;
    if (player) offline::NoteEvent("song playing");
    output.playing = player;
    return true;
}

void backend::ForgetPlayer(ModulePlayer* player) {
    Output& output = TheOutput();
    if (output.playing == player) output.playing = nullptr;
}

namespace {

void NoteHeardQuery() {
    const auto& query = offline::CurrentState().settings.heardQuery;
    if (query) query();
}

}  // namespace

// What has been rendered is what is heard: sound and frames advance together.
std::optional<HeardSound> backend::HeardNow(const ModulePlayer* player) {
    NoteHeardQuery();
    if (TheOutput().playing != player) return std::nullopt;
    return HeardSound{SndPosition{player->Order(), player->Row()}, player->EndEntries()};
}
