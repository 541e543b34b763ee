// What the scenes take their cues from: the song's beats and the show's random offsets.
#pragma once

// A qualifying SongRow that differs from the last beat's row.
bool IsBeat();

// 0 to 32767 from the show's linear congruential generator.
int NextRandom();
