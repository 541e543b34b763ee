// The module player core: load once, render in small pieces, count the song's end entries.
#include "platform/module_player.h"

#include <algorithm>

#include "platform/show_timing.h"
#include "platform/sound_library.h"
#include "platform/whole_file.h"

namespace {

// The position is looked at before each piece of this many frames (about 3 ms); an XM row lasts at least 432.
constexpr std::size_t PositionStepFrames = 128;

}  // namespace

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::string& path, std::string* error, ModuleEngine engine) {
    // Only a regular file is read, so a FIFO or a device given as the song cannot block the show.
    const WholeFile file = ReadRegularFile(path, MaxSongBytes);
    if (file.fault != FileNoFault) {
        if (error) *error = file.fault == FileNotOpened ? "cannot open it (" + file.reason + ")" : file.reason;
        return nullptr;
    }
    auto loaded = LoadSongEngine(file.bytes, SoundMixRate, engine, error);
    if (!loaded) return nullptr;
    // A song of silence would hold the show at its start for ever: refused with either player.
    if (loaded->PlaysNothing()) {
        if (error) *error = "it plays nothing: none of its orders names a pattern the file holds";
        return nullptr;
    }
    return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(loaded)));
}

void ModulePlayer::Render(std::int16_t* interleaved, std::size_t frames) {
    for (std::size_t done = 0; done < frames; done += PositionStepFrames) {
        NoteEndEntry();
        engine->Render(interleaved + 2 * done, std::min(PositionStepFrames, frames - done));
    }
}

void ModulePlayer::NoteEndEntry() {
    const bool nowAtEnd = watchedEnd && Order() == watchedEnd->order && Row() == watchedEnd->row;
    if (nowAtEnd && !atEnd) ++endEntries;
    atEnd = nowAtEnd;
}
