// The frame tick: sample the music clock, draw the show, end at the song's last row, present.
#include <cstdlib>

#include "app/app.h"
#include "mesh/mesh.h"
#include "music/music_module.h"
#include "music/song_clock.h"
#include "show/frame_input.h"
#include "show/timeline.h"

int ShowReady = 0;

void PresentFrame(HDC dc) {
    glFlush();
    SwapBuffers(dc);
}

FrameInput ReadFrameInput() {
    // One reading of the sound: the order, row and end below are of the same moment, so a row boundary during
    // the frame cannot pair one row's order with the next row, nor end the show on a row before the end.
    SndReadPosition(Song.handle);
    return FrameInput{GetTickCount(), SndGetOrder(Song.handle), SndGetRow(Song.handle), SndPassedSongEnd(Song.handle)};
}

void DrawFrameContent(const FrameInput& input) {
    SongOrder = input.order;
    SongRow = input.row;
    SongPosition = SongPositionOf(SongOrder, SongRow);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (ShowReady == 1) DrawShow(input);
}

void DrawFrame(HDC dc) {
    const FrameInput input = ReadFrameInput();
    DrawFrameContent(input);
    // A frame that comes more than a row late can miss the end's row; the sound library remembers it went by.
    if (IsSongEnd(input.order, input.row) || input.passedSongEnd) {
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
