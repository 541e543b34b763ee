// The pieces of the scene timeline: the clock step, the scene choice, the beat test and the four scenes.
#pragma once

#include "platform/platform.h"

enum class Scene { Intro, Title, Tunnel, Caption };

// Reads this frame's clock from the tick count and resets the base state on the first frame
// and after any gap of more than a second.
void AdvanceShowClock(DWORD ticks);

Scene ChooseScene(float songPosition);
void DrawScene(Scene scene);

// A qualifying SongRow that differs from the last beat's row.
bool IsBeat();

// 0 to 32767 from the show's linear congruential generator.
int NextRandom();

void DrawIntro();
void DrawTitle();
void DrawTunnelScene();
void DrawCaption();

// Both matrices pushed and set to identity (the sprites' -1..1 frame, y up), and popped again.
void PushIdentityMatrices();
void PopIdentityMatrices();

// The dancers around the point 5 units ahead of the eye; the farther one first, B first at equal z.
void DrawDancers(float camZ);
void DrawDancerPair(float ax, float az, float bx, float bz);
