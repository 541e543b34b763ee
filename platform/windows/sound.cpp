// The Windows backend's sound output hooks: the shared module player played through waveOut.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/windows/wave_output.h"

namespace {

// Never destroyed: Song's destructor frees its module during exit, after every other static may be gone.
WaveOutput& Output() {
    static WaveOutput* output = new WaveOutput();
    return *output;
}

// Runs before the static objects built ahead of SndInit (Song among them) are destroyed, on every way out.
void StopOutputAtExit() { Output().Close(); }

}  // namespace

bool backend::OpenSoundOutput() {
    static const bool stopAtExit = std::atexit(StopOutputAtExit) == 0;
    (void)stopAtExit;
    Output().Open();
    return true;
}

void backend::CloseSoundOutput() { Output().Close(); }

bool backend::PlayOnOutput(ModulePlayer* player) { return Output().Play(player); }

void backend::ForgetPlayer(ModulePlayer* player) { Output().Forget(player); }

std::optional<SndPosition> backend::HeardPosition(const ModulePlayer* player) {
    const auto heard = Output().Heard(player);
    if (!heard) return std::nullopt;
    return SndPosition{heard->order, heard->row};
}

std::optional<std::uint64_t> backend::HeardEndEntries(const ModulePlayer* player) {
    return Output().HeardEndEntries(player);
}
