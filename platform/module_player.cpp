// The module player core over libopenmpt: load once, render in small chunks, report order and row.
#include "platform/module_player.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/platform.h"
#include "platform/whole_file.h"
#include "player/xm_player.h"

namespace {

// The position is looked at before each piece of this many frames (about 3 ms); an XM row lasts at least 432.
constexpr std::size_t PositionStepFrames = 128;

}  // namespace

ModuleEngine EngineFromEnvironment() {
    const char* chosen = std::getenv("MUZU_PLAYER");
    return chosen && std::strcmp(chosen, "own") == 0 ? ModuleEngine::Own : ModuleEngine::Openmpt;
}

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::string& path, std::string* error, ModuleEngine engine) {
    // Only a regular file is read, so a FIFO or a device given as the song cannot block the show.
    const WholeFile file = ReadRegularFile(path, MaxSongBytes);
    if (file.fault != FileRead) {
        if (error) *error = file.fault == FileNotOpened ? "cannot open it (" + file.reason + ")" : file.reason;
        return nullptr;
    }
    if (engine == ModuleEngine::Own) {
        std::string why;
        auto own = player::XmPlayer::Load(file.bytes.data(), file.bytes.size(), &why);
        if (!own) {
            if (error) *error = "it is not a module our player reads (" + why + ")";
            return nullptr;
        }
        return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(own)));
    }
    std::ostringstream log;
    try {
        auto module = std::make_unique<openmpt::module>(file.bytes, log);
        module->set_repeat_count(-1);
        // Rendering without dither gives the same samples on every run.
        module->ctl_set_integer("dither", 0);
        return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(module)));
    } catch (const std::exception& failure) {
        if (error) *error = std::string("it is not a module the player reads (") + failure.what() + ")";
        return nullptr;
    }
}

ModulePlayer::ModulePlayer(std::unique_ptr<openmpt::module> loaded) : module(std::move(loaded)) {
    songSeconds = module->get_duration_seconds();
}

ModulePlayer::ModulePlayer(std::unique_ptr<player::XmPlayer> loaded) : own(std::move(loaded)) {}

ModulePlayer::~ModulePlayer() = default;

void ModulePlayer::Render(int sampleRate, std::int16_t* interleaved, std::size_t frames) {
    for (std::size_t done = 0; done < frames; done += PositionStepFrames) {
        NoteEndEntry();
        RenderPiece(sampleRate, interleaved + 2 * done, std::min(PositionStepFrames, frames - done));
    }
}

void ModulePlayer::NoteEndEntry() {
    const bool nowAtEnd = Order() == SongEnd.order && Row() == SongEnd.row;
    if (nowAtEnd && !atEnd) ++endEntries;
    atEnd = nowAtEnd;
}

void ModulePlayer::RenderPiece(int sampleRate, std::int16_t* interleaved, std::size_t frames) {
    if (frames == 0) return;
    // Our player reports the row of the next frame itself, and counts its own repeats.
    if (own) return own->Render16(sampleRate, interleaved, frames);
    renderedSeconds += static_cast<double>(frames) / sampleRate;
    // Keeping one frame ahead makes Order and Row those of the next frame handed out, also when a chunk
    // ends exactly where a row begins.
    if (!haveAheadFrame) RenderFully(sampleRate, aheadFrame, 1);
    haveAheadFrame = true;
    interleaved[0] = aheadFrame[0];
    interleaved[1] = aheadFrame[1];
    RenderFully(sampleRate, interleaved + 2, frames - 1);
    RenderFully(sampleRate, aheadFrame, 1);
}

void ModulePlayer::RenderFully(int sampleRate, std::int16_t* interleaved, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t got = module->read_interleaved_stereo(sampleRate, frames - done, interleaved + 2 * done);
        if (got == 0) break;
        done += got;
    }
    std::fill(interleaved + 2 * done, interleaved + 2 * frames, std::int16_t{0});
}

int ModulePlayer::Order() const { return own ? own->Order() : module->get_current_order(); }

int ModulePlayer::Row() const { return own ? own->Row() : module->get_current_row(); }

bool ModulePlayer::Repeated() const { return own ? own->SongRepeats() > 0 : renderedSeconds > songSeconds; }
