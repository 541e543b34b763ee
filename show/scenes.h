// The four scenes' entry points, one frame each, in the order the song reaches them.
#pragma once

void DrawIntro();
void DrawTitle();
void DrawTunnelScene();
void DrawCaption();
