// The owner of the song's module handle, and the sound system's start and stop.
#pragma once

#include "platform/sound_library.h"

class MusicModule {
public:
    SndModule handle;

    MusicModule();
    ~MusicModule();
    bool Load(const char* fileName);
    void Play();
};

extern MusicModule Song;

// Ends the program (exit code 1) after a message naming the song file and what went wrong loading it.
[[noreturn]] void FailSongLoad(const char* fileName);

bool InitSound();
void CloseSound();
