// A channel's note: the sample a cell's note plays, the voice that plays it, and its instrument restarted or let go.
#pragma once

#include "player/channel.h"

namespace player {

// Note and instrument of the cell, on the row's first tick.
void PlayCell(ChannelState& channel, const Cell& cell, const SongState& song);
// Note and instrument of a delayed cell, on its tick.
void PlayDelayedCell(ChannelState& channel, const Cell& cell, const SongState& song);
// The key is let go; without a volume envelope the note falls silent.
void KeyOff(ChannelState& channel);
// The voice plays the channel's sample from `offset`; the voice it replaces fades out.
void StartVoice(ChannelState& channel, int offset);
// The instrument starts over: envelopes, fadeout and auto-vibrato, with the key held.
void RestartInstrument(ChannelState& channel);

}  // namespace player
