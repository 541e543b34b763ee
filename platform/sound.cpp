// The sound library's calls, once for every backend: the module records, the empty-handle rule and what a
// module reports once it no longer plays, over the backend's output hooks.
#include "platform/sound.h"

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/module_player.h"

struct SndModuleRecord {
    std::unique_ptr<ModulePlayer> player;
    SndPosition lastHeard{0, 0};       // what a query reports once the module no longer plays
    std::uint64_t endEntriesRead = 0;  // what SndPassedSongEnd last reported on
};

namespace {

// Why the last SndLoadModule failed.
std::string LoadError;

std::size_t ModulesLoaded = 0;

SndPosition HeardPosition(SndModule module) {
    if (!module) return SndPosition{0, 0};
    if (const auto heard = backend::HeardPosition(module->player.get())) module->lastHeard = *heard;
    return module->lastHeard;
}

}  // namespace

std::size_t SoundModulesHeld() { return ModulesLoaded; }

bool SndInit(int, int, int) { return backend::OpenSoundOutput(); }

void SndClose() { backend::CloseSoundOutput(); }

SndModule SndLoadModule(const char* fileName) {
    LoadError.clear();
    if (!fileName) {
        LoadError = "no file name was given";
        return nullptr;
    }
    auto player = ModulePlayer::Load(HostPath(fileName), &LoadError);
    if (!player) return nullptr;
    ++ModulesLoaded;
    return new SndModuleRecord{std::move(player)};
}

const char* SndGetLoadError() { return LoadError.c_str(); }

bool SndPlayModule(SndModule module) { return module && backend::PlayOnOutput(module->player.get()); }

void SndFreeModule(SndModule module) {
    if (!module) return;
    backend::ForgetPlayer(module->player.get());
    --ModulesLoaded;
    delete module;
}

int SndGetOrder(SndModule module) { return HeardPosition(module).order; }

int SndGetRow(SndModule module) { return HeardPosition(module).row; }

bool SndPassedSongEnd(SndModule module) {
    if (!module) return false;
    const auto heard = backend::HeardEndEntries(module->player.get());
    if (!heard || *heard == module->endEntriesRead) return false;
    module->endEntriesRead = *heard;
    return true;
}
