// One tracker module rendered on demand, repeating after its end: the core both sound backends share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The largest song file read: far beyond any real module, so a larger file is not read into memory.
constexpr std::uint64_t MaxSongBytes = 256u << 20;

namespace openmpt {
class module;
}
namespace player {
class XmPlayer;
}

// Which player renders: libopenmpt, or our own when MUZU_PLAYER=own is in the environment.
enum class ModuleEngine { Openmpt, Own };
ModuleEngine EngineFromEnvironment();

class ModulePlayer {
public:
    // nullptr when the file is missing, is not a regular file or is not a module in a format the player
    // reads; what went wrong, as a phrase about the file, is in *error when given.
    static std::unique_ptr<ModulePlayer> Load(const std::string& path, std::string* error = nullptr,
                                              ModuleEngine engine = EngineFromEnvironment());
    ~ModulePlayer();

    // Fills frames of 16-bit interleaved stereo at the rate; the song never runs out, it repeats.
    void Render(int sampleRate, std::int16_t* interleaved, std::size_t frames);

    int Order() const;  // of the next frame to be rendered
    int Row() const;

    // Whether the song has played to its end and started again: more has been rendered than it lasts.
    bool Repeated() const;
    // How many times the rendering has entered the song's end (SongEnd) so far. The position is looked at
    // every few milliseconds of sound, far more often than any row changes, so no entry is missed however
    // much is rendered at once.
    std::uint64_t EndEntries() const { return endEntries; }

private:
    explicit ModulePlayer(std::unique_ptr<openmpt::module> module);
    explicit ModulePlayer(std::unique_ptr<player::XmPlayer> own);
    void RenderPiece(int sampleRate, std::int16_t* interleaved, std::size_t frames);
    void RenderFully(int sampleRate, std::int16_t* interleaved, std::size_t frames);
    void NoteEndEntry();

    std::unique_ptr<openmpt::module> module;
    std::unique_ptr<player::XmPlayer> own;  // set instead of module when our player renders
    // One frame rendered ahead: the library reports the row of the last frame it rendered.
    std::int16_t aheadFrame[2] = {0, 0};
    bool haveAheadFrame = false;
    double songSeconds = 0;      // one pass through the song, as libopenmpt measures it
    double renderedSeconds = 0;  // everything rendered so far
    bool atEnd = false;  // the position last looked at was the song's end
    std::uint64_t endEntries = 0;
};
