// One capture: receives the presented frames and their sound, writes the files, and reports at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/offline/offline.h"
#include "tools/capture/options.h"
#include "tools/capture/output_folder.h"
#include "tools/capture/parts.h"
#include "tools/capture/picture_writers.h"
#include "tools/capture/progress.h"
#include "tools/capture/song_length.h"
#include "tools/capture/video_encoder.h"
#include "tools/capture/wav_writer.h"

class CaptureSession {
public:
    explicit CaptureSession(const CaptureOptions& options);
    // The exit code when the capture cannot start (the reason is printed): no song, or no place for the output.
    std::optional<int> CannotStart() const { return cannotStart; }

    // The backend's settings with this session's sinks and the options' answers and ticks.
    offline::Settings BackendSettings();

    // Closes every file and prints where they are; runs once, later calls give the first result.
    // False when some output could not be written.
    bool Finish();
    // For a show that ended before its start-up finished (it reports why itself): removes everything this run
    // made, prints no summary and gives the exit code. Runs once, later calls give the same code.
    int StartUpFailed();
    // A part (--part) that ran to the show's end has done all it was asked: it ends with 0, as one ended by --to.
    bool PartReachedShowEnd() const { return options.part && !showReturned && !songRepeated; }
    // Finishes, then the capture's exit code: the show's, unless an output failed, the song repeated or --to ended it.
    int ExitCode(int showCode);

private:
    void TakeFrame(const offline::Frame& frame);
    void TakeSound(const std::int16_t* interleaved, std::size_t frames);
    void Fail(const std::string& message);  // prints the reason and ends the show
    void StopIfSongRepeated(std::uint64_t frameIndex);
    void StopAfterRange(std::uint64_t frameIndex);
    bool PlaceOutputs();
    // For --part: the record --join reads, beside this run's files.
    void WritePartRecord();

    CaptureOptions options;
    CaptureOptions asked;  // as given: with --part, options hold the part's range instead
    std::string showFingerprint;  // with --part
    std::chrono::steady_clock::time_point started;
    OutputFolder folder;
    std::optional<double> firstFrameMs;
    std::unique_ptr<WavWriter> wav;
    std::unique_ptr<PictureWriters> pictures;
    std::unique_ptr<VideoEncoder> video;
    SongTiming song;
    ProgressLine progress;
    std::uint64_t framesPresented = 0;
    std::optional<int> cannotStart;
    bool failed = false;
    bool songRepeated = false;
    bool stoppedAtTo = false;
    bool showReturned = false;  // the show's window closed; otherwise it ended by itself at the song's end
    std::optional<bool> finished;
};
