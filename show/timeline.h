// The scene timeline: the show's clock, the scene for the song's position, and one frame of the show.
#pragma once

#include "platform/platform.h"

enum class Scene { Intro, Title, Tunnel, Caption };

// One frame: the clock from the tick count, then the scene for the song's position.
void DrawShow();

// Reads this frame's clock from the tick count and resets the base state on the first frame
// and after any gap of more than a second.
void AdvanceShowClock(DWORD ticks);

Scene ChooseScene(float songPosition);
void DrawScene(Scene scene);
