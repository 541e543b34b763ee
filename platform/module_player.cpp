// The module player core over libopenmpt: load once, render in small chunks, report order and row.
#include "platform/module_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/platform.h"

namespace {

// The position is looked at before each piece of this many frames (about 3 ms); an XM row lasts at least 432.
constexpr std::size_t PositionStepFrames = 128;

// The whole file, or nothing with the reason in *error. Only a regular file is read: the file is opened
// without waiting and checked first, so a FIFO or a device given as the song cannot block the show.
bool ReadRegularFile(const std::string& path, std::vector<char>* bytes, std::string* error) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        *error = std::string("cannot open it (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        close(descriptor);
        return false;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) *error = std::string("cannot read it (") + std::strerror(errno) + ")";
        if (got <= 0) break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    close(descriptor);
    return error->empty();
}

}  // namespace

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::string& path, std::string* error) {
    std::string reason;
    std::vector<char> bytes;
    if (!ReadRegularFile(path, &bytes, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    std::ostringstream log;
    try {
        auto module = std::make_unique<openmpt::module>(bytes, log);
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

int ModulePlayer::Order() const { return module->get_current_order(); }

int ModulePlayer::Row() const { return module->get_current_row(); }

bool ModulePlayer::Repeated() const { return renderedSeconds > songSeconds; }
