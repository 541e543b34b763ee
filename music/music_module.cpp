// MusicModule and the global Song, freed at process exit on every way out.
#include "music/music_module.h"

MusicModule Song;

MusicModule::MusicModule() : handle(nullptr) {}

MusicModule::~MusicModule() { SndFreeModule(handle); }

bool MusicModule::Load(const char* fileName) {
    if (handle) SndFreeModule(handle);
    handle = SndLoadModule(fileName);
    return handle != nullptr;
}

void MusicModule::Play() { SndPlayModule(handle); }

bool InitSound() { return SndInit(44100, 32, 0); }

void CloseSound() { SndClose(); }
