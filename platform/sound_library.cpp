// The sound library's calls, once for every backend: the module records, the empty-handle rule and what a
// module reports once it no longer plays, over the backend's output hooks.
#include "platform/sound.h"

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/module_player.h"

struct SndModuleRecord {
    std::unique_ptr<ModulePlayer> player;
    SndPosition heard{0, 0};           // at the latest reading; kept once the module no longer plays
    bool passedEnd = false;            // the latest reading found the end entered since the reading before
    std::uint64_t endEntriesRead = 0;  // the end entries heard at the latest reading
};

namespace {

// Why the last SndLoadModule failed.
std::string LoadError;

std::size_t ModulesLoaded = 0;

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

void SndReadPosition(SndModule module) {
    if (!module) return;
    module->passedEnd = false;
    const auto heard = backend::HeardNow(module->player.get());
    if (!heard) return;
    module->heard = heard->point;
    module->passedEnd = heard->endEntries != module->endEntriesRead;
    module->endEntriesRead = heard->endEntries;
}

int SndGetOrder(SndModule module) { return module ? module->heard.order : 0; }

int SndGetRow(SndModule module) { return module ? module->heard.row : 0; }

void SndWatchSongEnd(SndModule module, SndPosition end) {
    if (module) module->player->WatchEnd(end);
}

bool SndPassedSongEnd(SndModule module) { return module && module->passedEnd; }
