// The song's course: ticks, rows, orders, jumps, loops and the song's end, and the mixing of each tick.
#include "player/xm_player.h"

#include <algorithm>
#include <cmath>

#include "player/channel.h"
#include "player/mixer.h"
#include "player/xm_module.h"

namespace player {
namespace {

// Output level of a full-volume sample at the centre, matched to the reference players' levels.
constexpr float MasterGain = 0.375f;
constexpr int VolumeSteps = 1536;
// Length of a volume ramp in seconds.
constexpr double RampSeconds = 0.0015;

}  // namespace

std::unique_ptr<XmPlayer> XmPlayer::Load(const std::uint8_t* data, std::size_t size, int sampleRate,
                                         std::string* error) {
    if (sampleRate <= 0) {
        if (error) *error = "the sample rate is not positive";
        return nullptr;
    }
    auto module = LoadModule(data, size, error);
    if (!module) return nullptr;
    return std::unique_ptr<XmPlayer>(new XmPlayer(std::move(module), sampleRate));
}

XmPlayer::XmPlayer(std::unique_ptr<Module> loaded, int rate)
    : module(std::move(loaded)),
      sampleRate(rate),
      channels(module->channels),
      muted(module->channels),
      endTail(std::make_unique<EndTail>()) {
    song.module = module.get();
    song.speed = module->speed;
    song.bpm = module->bpm;
}

XmPlayer::~XmPlayer() = default;

void XmPlayer::SetMuted(int channel, bool mute) {
    if (channel >= 0 && channel < module->channels) muted[channel] = mute;
}

int XmPlayer::Channels() const { return module->channels; }

int XmPlayer::OrderCount() const { return static_cast<int>(module->orders.size()); }

bool XmPlayer::PlaysNothing() const {
    return std::none_of(module->orders.begin(), module->orders.end(),
                        [&](int pattern) { return pattern < static_cast<int>(module->patterns.size()); });
}

void XmPlayer::EnterOrder(int newOrder, int newRow) {
    // An order naming a pattern that is not stored is passed over, as libopenmpt passes over it. Past the last
    // order the song goes on at the restart position, at the row a break asked for; a restart position naming no
    // stored pattern is not passed over: the song stops there.
    const int orderCount = static_cast<int>(module->orders.size());
    auto stored = [&](int at) { return module->orders[at] < static_cast<int>(module->patterns.size()); };
    while (newOrder < orderCount && !stored(newOrder)) ++newOrder;
    if (newOrder >= orderCount) {
        newOrder = module->restart < orderCount ? module->restart : 0;
        if (!stored(newOrder)) {
            halted = true;
            return;
        }
    }
    const Pattern& pattern = module->patterns[module->orders[newOrder]];
    song.course.order = newOrder;
    song.course.row = newRow < pattern.rows ? newRow : 0;
}

void XmPlayer::AdvanceRow() {
    const RowRequests asked = song.requests;
    song.requests = RowRequests{};
    Course& course = song.course;
    if (asked.jump) {
        const int nextOrder = asked.jumpOrder >= 0 ? asked.jumpOrder : course.order + 1;
        // A loop on the jump's row leaves its start for the next pattern's end only when the row lasts one tick, as
        // libopenmpt plays it.
        if (song.speed > 1) song.nextPatternRow = 0;
        EnterOrder(nextOrder, asked.breakRow);
        return;
    }
    const int rows = module->patterns[module->orders[course.order]].rows;
    if (asked.loopBack) {
        // A loop start past this pattern's end (set in a longer one) leads to the next order's first row. After a
        // pattern delay the loop goes back to the row after its start, as in the original tracker; from a start on
        // the last row that is the first, as libopenmpt plays it.
        if (asked.loopRow >= rows) EnterOrder(course.order + 1, 0);
        else course.row = (asked.loopRow + (asked.inPatternDelay ? 1 : 0)) % rows;
        return;
    }
    if (course.row + 1 >= rows) {
        const int startRow = song.nextPatternRow;
        song.nextPatternRow = 0;
        EnterOrder(course.order + 1, startRow);
        return;
    }
    ++course.row;
}

void XmPlayer::PlayRow() {
    const Course& course = song.course;
    songAgain = courseMemory.CameAgain(course.order, course.row, channels);
    const Pattern& pattern = module->patterns[module->orders[course.order]];
    rowStartPending = true;
    const Cell* cells = &pattern.cells[static_cast<std::size_t>(course.row) * module->channels];
    for (int c = 0; c < module->channels; ++c) StartRow(channels[c], cells[c], song);
}

void XmPlayer::NextTick() {
    if (!started) {
        started = true;
        EnterOrder(0, 0);
        song.course.tick = 0;
        return;
    }
    if (++song.course.tick < song.speed) return;
    song.course.tick = 0;
    if (song.requests.patternDelay > 0) {
        --song.requests.patternDelay;
        song.requests.inPatternDelay = true;
        return;
    }
    AdvanceRow();
}

void XmPlayer::SetVoiceTargets(int tickFrames) {
    // With the short ramp a change takes a millisecond and a half; without it, a slide moves in a straight line
    // across the tick as the reference player moves it.
    const bool shortRamp = renderOptions.volumeRamp;
    const int ramp = shortRamp ? std::max(1, static_cast<int>(sampleRate * RampSeconds)) : tickFrames;
    const int quickRamp = module->fromOriginalTracker ? std::max(1, sampleRate / 200) : 0;
    for (ChannelState& channel : channels) {
        Voice& voice = channel.voice;
        const double frequency = FrequencyOf(channel, song);
        voice.increment = static_cast<std::uint64_t>(frequency * 4294967296.0 / sampleRate);
        const bool heard = !muted[&channel - channels.data()];
        // Whole steps of volume, 1536 at full, as the reference player counts them; 128 is the exact centre.
        const int level = heard ? static_cast<int>(VolumeOf(channel, song) * VolumeSteps) : 0;
        const int pan = PanningOf(channel);
        if (module->fromOriginalTracker) {
            // Files saved by the original tracker pan by square roots, as that tracker does.
            voice.targetLeft = level * std::sqrt((256 - pan) / 256.0f) * (MasterGain / VolumeSteps);
            voice.targetRight = level * std::sqrt(pan / 256.0f) * (MasterGain / VolumeSteps);
        } else {
            voice.targetLeft = static_cast<float>(level * (256 - pan) / 256) * (MasterGain / VolumeSteps);
            voice.targetRight = static_cast<float>(level * pan / 256) * (MasterGain / VolumeSteps);
        }
        voice.rampFrames = ramp;
        // Without the short ramp, only slides and envelopes glide; a new note or a level set outright jumps, or
        // takes the original tracker's 5 ms in files saved by it.
        // A glide from or to silence is a jump there too.
        const bool fromOrToSilence = (voice.gainLeft == 0 && voice.gainRight == 0) || (voice.targetLeft == 0 && voice.targetRight == 0);
        if ((voice.justStarted || channel.levelSet || fromOrToSilence) && !shortRamp) {
            voice.rampFrames = quickRamp;
            if (quickRamp == 0) {
                voice.gainLeft = voice.targetLeft;
                voice.gainRight = voice.targetRight;
            }
        }
        // Nothing to glide toward: the plain loop mixes faster.
        if (voice.targetLeft == voice.gainLeft && voice.targetRight == voice.gainRight) voice.rampFrames = 0;
        voice.justStarted = false;
        channel.levelSet = false;
        if (channel.fading.rampFrames < 0) channel.fading.rampFrames = shortRamp ? ramp : quickRamp;
        if (channel.fading.rampFrames == 0) channel.fading.active = false;
    }
}

void XmPlayer::BeginTick() {
    NextTick();
    if (halted) return;
    const bool firstTick = song.course.tick == 0;
    if (firstTick && !song.requests.inPatternDelay) {
        PlayRow();
    } else if (firstTick) {
        for (ChannelState& channel : channels) StartRow(channel, channel.cell, song);
    } else {
        for (ChannelState& channel : channels) ContinueRow(channel, song);
    }
    for (ChannelState& channel : channels) AdvanceInstrument(channel);
    // Whole frames per tick, the fraction dropped.
    tickFramesLeft = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate) * 5 / (song.bpm * 2));
    SetVoiceTargets(static_cast<int>(tickFramesLeft));
}

void XmPlayer::RenderFloat(float* interleaved, std::size_t frames, std::vector<RowStart>* rowStarts) {
    std::fill(interleaved, interleaved + 2 * frames, 0.0f);
    std::size_t done = 0;
    while (done < frames && !halted) {
        if (tickFramesLeft == 0) BeginTick();
        if (halted) break;
        if (rowStartPending) {
            if (rowStarts) rowStarts->push_back({done, song.course.order, song.course.row, songAgain});
            songAgain = false;
            rowStartPending = false;
        }
        const std::size_t run = std::min(tickFramesLeft, frames - done);
        MixTail(*endTail, interleaved + 2 * done, run);
        for (ChannelState& channel : channels) {
            MixVoice(channel.voice, interleaved + 2 * done, run, renderOptions.interpolation, *endTail);
            if (channel.fading.active)
                MixVoice(channel.fading, interleaved + 2 * done, run, renderOptions.interpolation, *endTail);
            if (channel.fading.rampFrames == 0) channel.fading.active = false;
        }
        tickFramesLeft -= run;
        done += run;
    }
    // The next tick begins now, so that Order and Row name the next frame's row also at a row's end.
    if (tickFramesLeft == 0 && !halted && frames > 0) BeginTick();
}

void XmPlayer::Render16(std::int16_t* interleaved, std::size_t frames, std::vector<RowStart>* rowStarts) {
    mixBuffer.resize(2 * frames);
    RenderFloat(mixBuffer.data(), frames, rowStarts);
    for (std::size_t i = 0; i < 2 * frames; ++i)
        interleaved[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixBuffer[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace player
