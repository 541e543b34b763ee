// The song itself: "plonkk", eight 64-row orders in A minor at speed 6 and 125 BPM, and a short ring-out.
#pragma once

#include "tools/xm/xm_writer.h"

xm::Module ComposeSong();
