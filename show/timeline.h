// The scene timeline: the show's clock, the scene for the song's position, and one frame of the show.
#pragma once

#include "platform/win32.h"
#include "show/frame_input.h"

enum class Scene { Intro, Title, Tunnel, Caption };

// One frame: the clock from the frame's tick count, then the scene for the song's position.
void DrawShow(const FrameInput& input);

// Reads this frame's clock from the tick count and resets the base state on the first frame
// and after any gap of more than a second.
void AdvanceShowClock(DWORD ticks);

Scene ChooseScene(float songPosition);
void DrawScene(Scene scene);
