// The show's whole platform in one include: the Win32/WGL/GL part, the sound library and the host's files. A file
// that needs only one of them includes that one.
#pragma once

#include "platform/host_files.h"
#include "platform/sound_library.h"
#include "platform/win32.h"
