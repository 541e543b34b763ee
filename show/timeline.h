// The scene timeline: picks and draws the scene for the song's position.
#pragma once

void DrawShow();
