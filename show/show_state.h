// The scene timeline's clock and the state it keeps from one frame to the next.
#pragma once

#include "platform/platform.h"

// The clock, in tick counts so that differences stay right when the 32-bit count wraps.
extern bool ShowClockStarted;
extern DWORD ShowStartTicks;   // the tick count at the first frame
extern DWORD LastFrameTicks;   // the tick count at the previous frame
extern std::uint64_t ShowTicks;  // the tick count at this frame, counted on past the 32-bit wrap

// This frame's readings, in seconds.
extern double ShowNow;      // time since the system started: drives the tunnel
extern double FrameDelta;   // since the previous frame
extern double ShowElapsed;  // since the first frame: drives the intro

extern bool TunnelStatePending;  // the base state must be set at the next frame
extern const float TunnelSpeed;  // world units per second
extern float FadeLevel;          // overlay alpha in the title and caption, fog end in the tunnel
extern bool FadeIsOverlay;       // which of the two FadeLevel holds now
extern int TopSpriteOn;
extern int CentreSpriteOn;
extern int BottomSpriteOn;
extern BYTE DancerFrame;  // 0 or 1, shown by both dancers
extern int LastBeatRow;   // SongRow at the last beat handled

// The offsets' generator: 32-bit state, starts at 1, never reseeded.
extern std::uint32_t RandomState;
