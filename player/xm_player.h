// Plays an XM module: renders stereo at any rate and says which order and row each frame belongs to.
//
// "The reference player" in the player's comments is libopenmpt as tests/support/players.cpp runs it: 44100 Hz
// stereo, stopping at the song's end, with its default interpolation and volume ramp, or reading the nearest frame
// with no ramp where a comment compares our player with those options off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/course_memory.h"
#include "player/song_state.h"

namespace player {

struct Module;
struct ChannelState;
struct EndTail;

struct RenderOptions {
    bool interpolation = true;  // linear between sample frames; off = the nearest earlier frame
    // Volume changes glide over a short ramp; off, they move in a straight line across each tick.
    bool volumeRamp = true;
};

// Where a new row begins inside a block just rendered.
struct RowStart {
    std::size_t frame;  // index of the row's first frame in the block
    int order, row;
    bool songAgain;  // the song ended just before this row: it is the first row of the next time through
};

class XmPlayer {
public:
    // A player rendering at `sampleRate` frames a second; nullptr when the data is not a playable module or the
    // rate is not positive; the reason is in *error when given.
    static std::unique_ptr<XmPlayer> Load(const std::uint8_t* data, std::size_t size, int sampleRate,
                                          std::string* error = nullptr);
    ~XmPlayer();

    void SetOptions(const RenderOptions& options) { renderOptions = options; }
    // A muted channel goes on playing but is not heard.
    void SetMuted(int channel, bool muted);

    // Fill `frames` interleaved stereo frames at the rate given at load. The song never runs out: at its end it
    // continues at the restart position. Row starts inside the block are appended to *rowStarts when given.
    void RenderFloat(float* interleaved, std::size_t frames, std::vector<RowStart>* rowStarts = nullptr);
    void Render16(std::int16_t* interleaved, std::size_t frames, std::vector<RowStart>* rowStarts = nullptr);

    int Order() const { return song.course.order; }  // of the next frame to be rendered
    int Row() const { return song.course.row; }
    // Whether the song has ended once: its course came back to the order and row of an earlier row's start with
    // every pattern loop's count as it was then, and repeats from there.
    bool CourseRepeated() const { return courseMemory.Ends() > 0; }

    int Channels() const;
    int OrderCount() const;
    // No order names a pattern the file holds: the song is silence from its start.
    bool PlaysNothing() const;

private:
    XmPlayer(std::unique_ptr<Module> module, int sampleRate);
    void NextTick();
    void AdvanceRow();
    void EnterOrder(int newOrder, int newRow);
    void PlayRow();
    void BeginTick();
    void SetVoiceTargets(int tickFrames);

    std::unique_ptr<Module> module;
    int sampleRate;
    SongState song;
    std::vector<ChannelState> channels;
    std::vector<bool> muted;
    RenderOptions renderOptions;

    bool started = false;
    bool halted = false;  // no playable order left: silence
    CourseMemory courseMemory;
    bool songAgain = false;  // the row just begun is the first of the next time through, not yet reported
    bool rowStartPending = false;  // a row began with the current tick and is not yet reported
    std::size_t tickFramesLeft = 0;
    std::unique_ptr<EndTail> endTail;  // what voices that reached a sample's end left, falling away
    std::vector<float> mixBuffer;
};

}  // namespace player
