// What the shared sound calls tell a backend beyond platform.h.
#pragma once

#include <cstddef>

// Modules loaded by SndLoadModule and not yet freed.
std::size_t SoundModulesHeld();
