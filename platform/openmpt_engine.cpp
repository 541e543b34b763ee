// The players of the Linux build: libopenmpt, or our own when the environment asks for it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/module_player.h"

namespace {

class OpenmptSongEngine : public SongEngine {
public:
    OpenmptSongEngine(std::unique_ptr<openmpt::module> loaded, int rate)
        : module(std::move(loaded)), sampleRate(rate), songSeconds(module->get_duration_seconds()) {}

    void Render(std::int16_t* interleaved, std::size_t frames) override {
        if (frames == 0) return;
        renderedSeconds += static_cast<double>(frames) / sampleRate;
        // Keeping one frame ahead makes Order and Row those of the next frame handed out, also when a piece
        // ends exactly where a row begins: the library reports the row of the last frame it rendered.
        if (!haveAheadFrame) RenderFully(aheadFrame, 1);
        haveAheadFrame = true;
        interleaved[0] = aheadFrame[0];
        interleaved[1] = aheadFrame[1];
        RenderFully(interleaved + 2, frames - 1);
        RenderFully(aheadFrame, 1);
    }
    int Order() const override { return module->get_current_order(); }
    int Row() const override { return module->get_current_row(); }
    bool Repeated() const override { return renderedSeconds > songSeconds; }
    bool PlaysNothing() const override {
        // The library passes over an order naming a pattern it does not hold; such a pattern has no rows.
        for (int order = 0; order < module->get_num_orders(); ++order)
            if (module->get_pattern_num_rows(module->get_order_pattern(order)) > 0) return false;
        return true;
    }

private:
    void RenderFully(std::int16_t* interleaved, std::size_t frames) {
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t got = module->read_interleaved_stereo(sampleRate, frames - done, interleaved + 2 * done);
            if (got == 0) break;
            done += got;
        }
        std::fill(interleaved + 2 * done, interleaved + 2 * frames, std::int16_t{0});
    }

    std::unique_ptr<openmpt::module> module;
    int sampleRate;
    std::int16_t aheadFrame[2] = {0, 0};
    bool haveAheadFrame = false;
    double songSeconds;          // one pass through the song, as libopenmpt measures it
    double renderedSeconds = 0;  // everything rendered so far
};

}  // namespace

ModuleEngine EngineFromEnvironment() {
    const char* chosen = std::getenv("MUZU_PLAYER");
    if (chosen && std::strcmp(chosen, "own") == 0) return ModuleEngine::Own;
    if (chosen && *chosen && std::strcmp(chosen, "openmpt") != 0)
        std::fprintf(stderr, "muzu: MUZU_PLAYER=%s is not own or openmpt; playing with libopenmpt\n", chosen);
    return ModuleEngine::Openmpt;
}

std::unique_ptr<SongEngine> LoadSongEngine(const std::vector<unsigned char>& bytes, int sampleRate,
                                           ModuleEngine engine, std::string* error) {
    if (engine == ModuleEngine::Own) return LoadOwnSongEngine(bytes, sampleRate, error);
    std::ostringstream log;
    try {
        auto module = std::make_unique<openmpt::module>(bytes, log);
        module->set_repeat_count(-1);
        // Rendering without dither gives the same samples on every run.
        module->ctl_set_integer("dither", 0);
        return std::make_unique<OpenmptSongEngine>(std::move(module), sampleRate);
    } catch (const std::exception& failure) {
        if (error) *error = std::string("it is not a module the player reads (") + failure.what() + ")";
        return nullptr;
    }
}
