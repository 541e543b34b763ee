// Clearing away an output file that could not be written in full.
#pragma once

#include <string>

// Removes path when it is a regular file; anything else there (a device, a pipe) was made by the user and stays.
void RemoveUnfinished(const std::string& path);
