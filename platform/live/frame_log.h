// An opt-in log of buffer swaps for measuring frame pacing: MUZU_FRAME_LOG names the file to append to.
#pragma once

namespace live {

// Appends the swap's monotonic time in microseconds, one per line, when MUZU_FRAME_LOG is set.
void LogSwap();

}  // namespace live
