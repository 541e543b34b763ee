// The effects of a cell's volume and effect columns, on a row's first tick and on its later ones.
#pragma once

#include "player/channel.h"

namespace player {

// The row's first tick: the volume column after the cell's note, then the effect column.
void VolumeColumnFirstTick(ChannelState& channel, const Cell& cell);
void EffectFirstTick(ChannelState& channel, SongState& song);
// Every later tick of the row.
void VolumeColumnLaterTick(ChannelState& channel, const SongState& song);
void EffectLaterTick(ChannelState& channel, SongState& song);

// The vibrato's offset to the period at its place in its wave.
int VibratoOffset(const ChannelState& channel);
// The volume heard at the tremolo's place in its wave.
int TremoloVolume(const ChannelState& channel);

}  // namespace player
