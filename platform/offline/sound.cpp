// The sound library's calls over the shared module player, rendered in step with the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "platform/module_player.h"
#include "platform/offline/state.h"
#include "platform/platform.h"

struct SndModuleRecord {
    std::unique_ptr<ModulePlayer> player;
    std::uint64_t endEntriesRead = 0;  // what SndPassedSongEnd last reported on
};

namespace {

// Why the last SndLoadModule failed.
std::string LoadError;

struct Output {
    bool open = false;
    SndModule playing = nullptr;
    std::uint64_t playedMs = 0;         // virtual time since the output opened
    std::uint64_t renderedFrames = 0;   // sound frames rendered since then
    std::vector<std::int16_t> pending;  // rendered, not yet handed out with a frame
    std::size_t modulesHeld = 0;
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
    const std::uint64_t due = output.playedMs * SampleRate / 1000;
    const std::size_t frames = static_cast<std::size_t>(due - output.renderedFrames);
    output.renderedFrames = due;
    const std::size_t start = output.pending.size();
    output.pending.resize(start + 2 * frames, 0);
    // Without a playing module the output plays silence, so sound and frames stay in step.
    if (output.playing) output.playing->player->Render(SampleRate, output.pending.data() + start, frames);
}

std::size_t ModulesHeld() { return TheOutput().modulesHeld; }

bool SongRepeated() {
    const Output& output = TheOutput();
    return output.playing && output.playing->player->Repeated();
}

void HandOutSound() {
    Output& output = TheOutput();
    const SoundSink& sink = CurrentState().settings.soundSink;
    if (sink && !output.pending.empty()) sink(output.pending.data(), output.pending.size() / 2);
    output.pending.clear();
}

}  // namespace offline

bool SndInit(int, int, int) {
    Output& output = TheOutput();
    output.open = true;
    output.playedMs = 0;
    output.renderedFrames = 0;
    output.pending.clear();
    return true;
}

void SndClose() {
    // Output stops at once: sound rendered for a frame that is never presented is never heard.
    Output& output = TheOutput();
    offline::NoteEvent("sound closed");
    output.open = false;
    output.playing = nullptr;
    output.pending.clear();
}

SndModule SndLoadModule(const char* fileName) {
    LoadError.clear();
    if (!fileName) {
        LoadError = "no file name was given";
        return nullptr;
    }
    auto player = ModulePlayer::Load(HostPath(fileName), &LoadError);
    if (!player) return nullptr;
    ++TheOutput().modulesHeld;
    return new SndModuleRecord{std::move(player)};
}

const char* SndGetLoadError() { return LoadError.c_str(); }

bool SndPlayModule(SndModule module) {
    Output& output = TheOutput();
    if (!module || !output.open) return false;
    output.playing = module;
    return true;
}

void SndFreeModule(SndModule module) {
    if (!module) return;
    Output& output = TheOutput();
    if (output.playing == module) output.playing = nullptr;
    --output.modulesHeld;
    delete module;
}

int SndGetOrder(SndModule module) { return module ? module->player->Order() : 0; }

int SndGetRow(SndModule module) { return module ? module->player->Row() : 0; }

bool SndPassedSongEnd(SndModule module) {
    // What has been rendered is what is heard: sound and frames advance together.
    if (!module || TheOutput().playing != module) return false;
    const std::uint64_t heard = module->player->EndEntries();
    if (heard == module->endEntriesRead) return false;
    module->endEntriesRead = heard;
    return true;
}
