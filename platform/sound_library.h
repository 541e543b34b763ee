// The sound library's calls the show makes: modules loaded, played and freed, and where the song is heard.
#pragma once

struct SndModuleRecord;
typedef SndModuleRecord* SndModule;  // empty (nullptr) when no module is held

bool SndInit(int mixRate, int maxChannels, int flags);
void SndClose();
SndModule SndLoadModule(const char* fileName);
// Why the last SndLoadModule failed, as a phrase about the file ("" after a load that worked).
const char* SndGetLoadError();
bool SndPlayModule(SndModule module);
void SndFreeModule(SndModule module);
// Takes one reading of the sound heard now: SndGetOrder, SndGetRow and SndPassedSongEnd answer from the latest
// reading, so that what a frame reads of the song is of one moment. Before the first reading: 0, 0 and false.
void SndReadPosition(SndModule module);
int SndGetOrder(SndModule module);
int SndGetRow(SndModule module);

// A place in a song: an order and a row.
struct SndPosition {
    int order;
    int row;
};

// The place SndPassedSongEnd watches for in this module: the song's end as its player knows it. Given before the
// module plays; until then no end is watched.
void SndWatchSongEnd(SndModule module, SndPosition end);
// True when the sound heard at the latest reading had entered the watched end since the reading before, even if
// the order and row read have moved on: a frame that comes late cannot step over the end. False for an empty
// handle.
bool SndPassedSongEnd(SndModule module);
