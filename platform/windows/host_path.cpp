// The show's data paths on Windows: already in the host's own spelling, relative to the working folder.
#include "platform/platform.h"

std::string HostPath(const char* showPath) { return showPath ? showPath : ""; }
