// Records the mask of every glPushAttrib the test program makes, then passes the call on to GL.
#pragma once

#include <vector>

#include "platform/win32.h"

// The masks pushed since the last Clear, oldest first.
std::vector<GLbitfield>& PushedAttributeMasks();
