// The beat test on the song clock and the show's random generator.
#include "show/cues.h"

#include "music/song_clock.h"
#include "show/show_state.h"

bool IsBeat() {
    const bool beatRow = SongRow % 4 == 0 || SongRow == 27 || SongRow == 30 || SongRow == 57 || SongRow == 59 ||
                         SongRow == 62;
    return beatRow && SongRow != Show.LastBeatRow;
}

int NextRandom() {
    Show.RandomState = Show.RandomState * 214013u + 2531011u;
    return static_cast<int>((Show.RandomState >> 16) & 0x7FFF);
}
