// The sound library's calls over the shared module player and the live sound output.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/live/sound_output.h"
#include "platform/platform.h"

struct SndModuleRecord {
    std::unique_ptr<ModulePlayer> player;
    live::SongPoint lastHeard{0, 0};  // what a query reports once the module no longer plays
    std::uint64_t endEntriesRead = 0;  // what SndPassedSongEnd last reported on
};

namespace {

// Why the last SndLoadModule failed.
std::string LoadError;

// Never destroyed: Song's destructor frees its module during exit, after every other static may be gone.
live::SoundOutput& Output() {
    static live::SoundOutput* output = new live::SoundOutput();
    return *output;
}

// Runs before the static objects built ahead of SndInit (Song among them) are destroyed, on every way out.
void StopOutputAtExit() { Output().Close(); }

live::SongPoint HeardPoint(SndModule module) {
    if (!module) return live::SongPoint{0, 0};
    if (const auto heard = Output().Heard(module->player.get())) module->lastHeard = *heard;
    return module->lastHeard;
}

}  // namespace

bool SndInit(int, int, int) {
    static const bool stopAtExit = std::atexit(StopOutputAtExit) == 0;
    (void)stopAtExit;
    Output().Open();
    return true;
}

void SndClose() { Output().Close(); }

SndModule SndLoadModule(const char* fileName) {
    LoadError.clear();
    if (!fileName) {
        LoadError = "no file name was given";
        return nullptr;
    }
    auto player = ModulePlayer::Load(HostPath(fileName), &LoadError);
    if (!player) return nullptr;
    return new SndModuleRecord{std::move(player)};
}

const char* SndGetLoadError() { return LoadError.c_str(); }

bool SndPlayModule(SndModule module) { return module && Output().Play(module->player.get()); }

void SndFreeModule(SndModule module) {
    if (!module) return;
    Output().Forget(module->player.get());
    delete module;
}

int SndGetOrder(SndModule module) { return HeardPoint(module).order; }

int SndGetRow(SndModule module) { return HeardPoint(module).row; }

bool SndPassedSongEnd(SndModule module) {
    if (!module) return false;
    const auto heard = Output().HeardEndEntries(module->player.get());
    if (!heard || *heard == module->endEntriesRead) return false;
    module->endEntriesRead = *heard;
    return true;
}
