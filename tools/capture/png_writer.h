// Writes a presented frame as an RGB PNG, top row first.
#pragma once

#include <string>

#include "platform/offline/offline.h"

// False, with the reason in *error, when the file could not be written; a partly written file is removed.
bool WritePng(const std::string& path, const offline::Frame& frame, std::string* error);
