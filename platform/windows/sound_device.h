// A sound device of the Windows output: opened on the system's default endpoint, then fed from the mixer by a
// thread of its own, and asked which frame is heard.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

// What the mixer gives every device: 16-bit stereo at the show's rate.
WAVEFORMATEX ShowSoundFormat();

class SoundDevice {
public:
    // Mixes the next frames into interleaved 16-bit stereo at the show's rate.
    using FillBuffer = std::function<void(std::int16_t* interleaved, std::size_t frames)>;

    virtual ~SoundDevice() = default;
    // Opens the default endpoint, not yet fed; false with what failed in words.
    virtual bool Open(std::string* reason) = 0;
    // The frames between a buffer's mixing and its being heard, for the mixer's own clock (once open).
    virtual std::uint64_t LatencyFrames() const = 0;
    // Starts feeding the open device from fill on the device's own thread.
    virtual void Run(FillBuffer fill) = 0;
    // Stops feeding and lets the device go; harmless when not open.
    virtual void Close() = 0;
    // The frame heard now by the device's own clock, counted from the first frame fed; nothing when it cannot
    // say. Called under the mixer's lock.
    virtual std::optional<std::uint64_t> HeardFrame() = 0;

protected:
    // Calls refill on a thread of its own, then again whenever the device signals `wake` (or after a while
    // without), until StopFeeding.
    void StartFeeding(HANDLE wake, std::function<void()> refill);
    // Stops that thread and waits for it; harmless when none runs.
    void StopFeeding();

private:
    std::thread feeder;
    HANDLE feederWake = nullptr;
    std::atomic<bool> stopping{false};
};
