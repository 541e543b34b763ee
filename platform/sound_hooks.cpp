// The sound output hooks of a backend whose output is a SoundMixer: the shared module player played through it.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/sound_mixer.h"

namespace {

// Runs before the static objects built ahead of SndInit (Song among them) are destroyed, on every way out.
void StopOutputAtExit() { HostSoundOutput().Close(); }

}  // namespace

bool backend::OpenSoundOutput() {
    static const bool stopAtExit = std::atexit(StopOutputAtExit) == 0;
    (void)stopAtExit;
    HostSoundOutput().Open();
    return true;
}

void backend::CloseSoundOutput() { HostSoundOutput().Close(); }

bool backend::PlayOnOutput(ModulePlayer* player) { return HostSoundOutput().Play(player); }

void backend::ForgetPlayer(ModulePlayer* player) { HostSoundOutput().Forget(player); }

std::optional<HeardSound> backend::HeardNow(const ModulePlayer* player) { return HostSoundOutput().Heard(player); }
