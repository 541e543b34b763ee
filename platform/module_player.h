// One tracker module rendered on demand, repeating after its end: the core every sound backend shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_library.h"

// The largest song file read: far beyond any real module, so a larger file is not read into memory.
constexpr std::uint64_t MaxSongBytes = 256u << 20;

// Which player renders: libopenmpt, or our own when MUZU_PLAYER=own is in the environment. A build that
// carries only our own player always answers Own.
enum class ModuleEngine { Openmpt, Own };
ModuleEngine EngineFromEnvironment();

// One player's rendering of a loaded song at the rate it was loaded with, behind the core.
class SongEngine {
public:
    virtual ~SongEngine() = default;
    // Fills frames of 16-bit interleaved stereo, all of them, the song repeating after its end.
    virtual void Render(std::int16_t* interleaved, std::size_t frames) = 0;
    virtual int Order() const = 0;  // of the next frame to be rendered
    virtual int Row() const = 0;
    virtual bool Repeated() const = 0;
    // No order of the song names a pattern the player holds: it would be silence from its start.
    virtual bool PlaysNothing() const = 0;
};

// The song's bytes in the chosen player, rendering at sampleRate; nullptr, with why as a phrase about the file,
// when it does not read them. Each build's engine file defines it for the players the build carries.
std::unique_ptr<SongEngine> LoadSongEngine(const std::vector<unsigned char>& bytes, int sampleRate,
                                           ModuleEngine engine, std::string* error);
// Our own player's engine, which every build carries.
std::unique_ptr<SongEngine> LoadOwnSongEngine(const std::vector<unsigned char>& bytes, int sampleRate,
                                              std::string* error);

class ModulePlayer {
public:
    // A player rendering at the show's SoundMixRate; nullptr when the file is missing, is not a regular file, is
    // not a module in a format the player reads or plays nothing; what went wrong, as a phrase about the file,
    // is in *error when given.
    static std::unique_ptr<ModulePlayer> Load(const std::string& path, std::string* error = nullptr,
                                              ModuleEngine engine = EngineFromEnvironment());

    // Fills frames of 16-bit interleaved stereo; the song never runs out, it repeats.
    void Render(std::int16_t* interleaved, std::size_t frames);

    int Order() const { return engine->Order(); }  // of the next frame to be rendered
    int Row() const { return engine->Row(); }

    // Whether the song has played to its end and started again: more has been rendered than it lasts.
    bool Repeated() const { return engine->Repeated(); }
    // The song's end to count entries into; none is counted until it is given.
    void WatchEnd(SndPosition end) { watchedEnd = end; }
    // How many times the rendering has entered the watched end so far. The position is looked at every few
    // milliseconds of sound, far more often than any row changes, so no entry is missed however much is
    // rendered at once.
    std::uint64_t EndEntries() const { return endEntries; }

private:
    explicit ModulePlayer(std::unique_ptr<SongEngine> loaded) : engine(std::move(loaded)) {}
    void NoteEndEntry();

    std::unique_ptr<SongEngine> engine;
    std::optional<SndPosition> watchedEnd;
    bool atEnd = false;  // the position last looked at was the song's end
    std::uint64_t endEntries = 0;
};
