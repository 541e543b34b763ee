// The owner of the song's module handle, and the sound system's start and stop.
#pragma once

#include "platform/platform.h"

class MusicModule {
public:
    SndModule handle;

    MusicModule();
    ~MusicModule();
    bool Load(const char* fileName);
    void Play();
};

extern MusicModule Song;

bool InitSound();
void CloseSound();
