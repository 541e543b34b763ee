// MusicModule and the global Song, freed at process exit on every way out.
#include "music/music_module.h"

#include <cstdlib>
#include <string>

#include "music/song_clock.h"
#include "platform/host_files.h"
#include "platform/show_timing.h"
#include "platform/win32.h"

MusicModule Song;

MusicModule::MusicModule() : handle(nullptr) {}

MusicModule::~MusicModule() { SndFreeModule(handle); }

bool MusicModule::Load(const char* fileName) {
    if (handle) SndFreeModule(handle);
    handle = SndLoadModule(fileName);
    SndWatchSongEnd(handle, SongEnd);
    return handle != nullptr;
}

void MusicModule::Play() { SndPlayModule(handle); }

bool InitSound() { return SndInit(SoundMixRate, 32, 0); }

void CloseSound() { SndClose(); }

void FailSongLoad(const char* fileName) {
    // Without its song the show never moves past the intro: say so, as for a picture that cannot be loaded.
    const std::string text = std::string("Error: could not load ") + fileName + ", " + SndGetLoadError() + "!\n" +
                             "This is a fatal error. Program will now exit.\nLooked in " + HostDataFolder();
    MessageBoxA(nullptr, text.c_str(), "MusicModule::Load error", MB_OK);
    std::exit(1);
}
