// The scene timeline's state, with its start values.
#include "show/show_state.h"

bool ShowClockStarted = false;
DWORD ShowStartTicks = 0;
DWORD LastFrameTicks = 0;
std::uint64_t ShowTicks = 0;

double ShowNow = 0.0;
double FrameDelta = 0.0;
double ShowElapsed = 0.0;

bool TunnelStatePending = true;
const float TunnelSpeed = 10.0f;
float FadeLevel = 1.0f;
bool FadeIsOverlay = true;
int TopSpriteOn = 1;
int CentreSpriteOn = 0;
int BottomSpriteOn = 1;
BYTE DancerFrame = 1;
int LastBeatRow = 0;

std::uint32_t RandomState = 1;
