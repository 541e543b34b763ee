// The song clock's storage, with its values before the first frame.
#include "music/song_clock.h"

int SongOrder = 0;
int SongRow = 0;
float SongPosition = 0.0f;
