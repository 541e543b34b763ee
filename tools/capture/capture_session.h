// One capture: receives the presented frames and their sound, writes the files, and reports at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/offline/offline.h"
#include "tools/capture/options.h"
#include "tools/capture/picture_writers.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_encoder.h"
#include "tools/capture/wav_writer.h"

class CaptureSession {
public:
    explicit CaptureSession(const CaptureOptions& options);
    bool Ready() const { return ready; }  // false (with the reason printed) when the output cannot be written

    // The backend's settings with this session's sinks and the options' answers and ticks.
    offline::Settings BackendSettings();

    // Closes every file and prints where they are; runs once, later calls give the first result.
    // False when some output could not be written.
    bool Finish();

private:
    void TakeFrame(const offline::Frame& frame);
    void TakeSound(const std::int16_t* interleaved, std::size_t frames);
    void Fail(const std::string& message);
    std::string FramePath(std::uint64_t index) const;

    CaptureOptions options;
    std::chrono::steady_clock::time_point started;
    std::optional<double> firstFrameMs;
    std::unique_ptr<WavWriter> wav;
    std::unique_ptr<PictureWriters> pictures;
    std::unique_ptr<VideoEncoder> video;
    ProgressLine progress;
    std::uint64_t framesPresented = 0;
    std::uint64_t picturesWritten = 0;
    std::optional<std::uint64_t> firstPicture, lastPicture;
    bool ready = false;
    bool failed = false;
    std::optional<bool> finished;
};
