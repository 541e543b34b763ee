// The scene timeline: one frame of the show, with the clock and the scene choice.
#include "show/timeline.h"

#include "music/song_clock.h"
#include "render/tunnel.h"
#include "show/scenes.h"
#include "show/show_state.h"

void DrawShow(const FrameInput& input) {
    AdvanceShowClock(input.ticks);
    DrawScene(ChooseScene(SongPosition));
}

void AdvanceShowClock(DWORD ticks) {
    if (!Show.ShowClockStarted) {
        Show.ShowStartTicks = ticks;
        Show.LastFrameTicks = ticks;
        Show.ShowTicks = ticks;
        Show.ShowClockStarted = true;
    }
    // Differences of the 32-bit counts, so the frame after the count wraps still sees its real delta, and
    // the tunnel's time goes on from where it was instead of jumping back by 2^32 ms.
    const DWORD sinceLastFrame = ticks - Show.LastFrameTicks;
    Show.ShowTicks += sinceLastFrame;
    Show.ShowNow = Show.ShowTicks * 0.001;
    Show.FrameDelta = sinceLastFrame * 0.001;
    Show.ShowElapsed = static_cast<DWORD>(ticks - Show.ShowStartTicks) * 0.001;
    Show.LastFrameTicks = ticks;

    if (Show.TunnelStatePending || Show.FrameDelta > 1.0) {
        SetTunnelState();
        Show.TunnelStatePending = false;
    }
}

Scene ChooseScene(float songPosition) {
    if (songPosition < 1.0f) return Scene::Intro;
    if (songPosition < 3.0f) return Scene::Title;
    if (songPosition < 7.0f) return Scene::Tunnel;
    return Scene::Caption;
}

void DrawScene(Scene scene) {
    switch (scene) {
        case Scene::Intro: DrawIntro(); break;
        case Scene::Title: DrawTitle(); break;
        case Scene::Tunnel: DrawTunnelScene(); break;
        case Scene::Caption: DrawCaption(); break;
    }
}
