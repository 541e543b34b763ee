// The swap log behind MUZU_FRAME_LOG, opened on the first swap and written a line at a time.
#include "platform/live/frame_log.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/live/live.h"
#include "platform/sound_mixer.h"

void live::LogSwap() {
    static std::FILE* const log = [] {
        const char* path = std::getenv("MUZU_FRAME_LOG");
        if (!path || !*path) return static_cast<std::FILE*>(nullptr);
        std::FILE* file = std::fopen(path, "a");
        if (!file) std::fprintf(stderr, "muzu: cannot write the frame log %s\n", path);
        return file;
    }();
    if (!log) return;
    std::fprintf(log, "%" PRIu64 "\n", MonotonicUs());
    std::fflush(log);
}
