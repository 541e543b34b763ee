// The frame tick: sample the music clock, draw the show, end at the song's last row, present.
#include <cstdlib>

#include "app/app.h"
#include "mesh/mesh.h"
#include "music/music_module.h"
#include "music/song_clock.h"
#include "show/timeline.h"

int ShowReady = 0;

void PresentFrame(HDC dc) {
    glFlush();
    SwapBuffers(dc);
}

void DrawFrame(HDC dc) {
    SongOrder = SndGetOrder(Song.handle);
    SongRow = SndGetRow(Song.handle);
    SongPosition = SongPositionOf(SongOrder, SongRow);
    // A frame that comes more than a row late can miss the end's row; the sound library remembers it went by.
    const bool passedSongEnd = SndPassedSongEnd(Song.handle);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (ShowReady == 1) DrawShow();

    if (IsSongEnd(SongOrder, SongRow) || passedSongEnd) {
        ShutdownShow();
        std::exit(1);
    }
    PresentFrame(dc);
}

void ShutdownShow() {
    CloseSound();
    if (Fullscreen) SetDisplayMode(DesktopWidth, DesktopHeight, 16, 0);
    if (CubeMesh) {
        CubeMesh->Release();
        delete CubeMesh;
    }
    if (SphereMesh) {
        SphereMesh->Release();
        delete SphereMesh;
    }
}
