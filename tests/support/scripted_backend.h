// A scripted stand-in for a backend's native hooks: a settable clock, recorded waits, a fixed desktop.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace scripted {

struct Backend {
    std::uint64_t clockMs = 0;
    std::vector<std::optional<std::uint64_t>> waits;  // what each wait was asked to wait until
    int displayModeChanges = 0;
    std::optional<bool> cursorVisible;
};

// The one scripted backend, reset to its defaults.
Backend& Reset();
Backend& Current();

}  // namespace scripted
