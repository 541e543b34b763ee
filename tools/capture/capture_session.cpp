// Writes frame-NNNNN.png, audio.wav and show.mp4 as the show runs, and finishes them on every way out.
#include "tools/capture/capture_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/capture/song_length.h"

namespace {

// The show ends when its song reaches this position; the frame that reads it is not presented.
constexpr int EndOrder = 7;
constexpr int EndRow = 62;

std::optional<std::uint64_t> ExpectedFrames() {
    const std::optional<double> seconds = SecondsUntil(HostPath("plonkk.xm"), EndOrder, EndRow);
    if (!seconds) return std::nullopt;
    return static_cast<std::uint64_t>(*seconds * 1000.0 / offline::FramePeriodMs);
}

}  // namespace

CaptureSession::CaptureSession(const CaptureOptions& chosen)
    : options(chosen), started(std::chrono::steady_clock::now()), progress(ExpectedFrames()) {
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);
    if (error) {
        std::fprintf(stderr, "muzu-capture: cannot make the folder %s: %s\n", options.outDir.c_str(),
                     error.message().c_str());
        return;
    }
    wav = std::make_unique<WavWriter>(options.outDir + "/audio.wav", offline::SampleRate);
    if (!wav->Ok()) {
        std::fprintf(stderr, "muzu-capture: cannot write %s/audio.wav\n", options.outDir.c_str());
        return;
    }
    if (options.writePng) pictures = std::make_unique<PictureWriters>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.writeVideo) {
        if (FfmpegAvailable())
            video = std::make_unique<VideoEncoder>(options.outDir);
        else
            std::fprintf(stderr, "muzu-capture: ffmpeg is not installed, so there will be no show.mp4\n");
    }
    ready = true;
}

offline::Settings CaptureSession::BackendSettings() {
    offline::Settings settings;
    settings.startTicks = options.startTicks;
    settings.answers = {options.answerYes ? IDYES : IDNO};
    settings.frameSink = [this](const offline::Frame& frame) { TakeFrame(frame); };
    settings.soundSink = [this](const std::int16_t* interleaved, std::size_t frames) { TakeSound(interleaved, frames); };
    return settings;
}

std::string CaptureSession::FramePath(std::uint64_t index) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(index));
    return options.outDir + "/" + name;
}

void CaptureSession::Fail(const std::string& message) {
    if (failed) return;  // the first reason is the one that matters
    failed = true;
    progress.Clear();
    std::fprintf(stderr, "muzu-capture: %s\n", message.c_str());
}

void CaptureSession::TakeFrame(const offline::Frame& frame) {
    if (!firstFrameMs)
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    framesPresented = frame.index + 1;
    if (!failed && WritesPicture(options, frame.index)) {
        const std::string error = pictures->FirstError();
        if (!error.empty()) {
            Fail(error);
        } else {
            pictures->Write(FramePath(frame.index), frame);
            ++picturesWritten;
            if (!firstPicture) firstPicture = frame.index;
            lastPicture = frame.index;
        }
    }
    if (video && InRange(options, frame.index)) video->Add(frame);
    progress.Update(framesPresented);
}

void CaptureSession::TakeSound(const std::int16_t* interleaved, std::size_t frames) {
    wav->Append(interleaved, frames);
    if (!wav->Ok()) Fail("cannot write " + options.outDir + "/audio.wav");
}

bool CaptureSession::Finish() {
    if (finished) return *finished;
    progress.Update(framesPresented, true);
    progress.Clear();
    const std::string wavPath = options.outDir + "/audio.wav";
    if (pictures) {
        const std::string error = pictures->Finish();
        if (!error.empty()) Fail(error);
    }
    if (wav && !wav->Finish()) Fail("cannot write " + wavPath);
    const bool haveVideo = video && !failed && video->Finish(wavPath);

    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double showSeconds = static_cast<double>(framesPresented) * offline::FramePeriodMs / 1000.0;
    std::printf("muzu-capture: %llu frames (%.2f s of show) in %.2f s, %.1fx real time", 
                static_cast<unsigned long long>(framesPresented), showSeconds, wallSeconds,
                wallSeconds > 0 ? showSeconds / wallSeconds : 0.0);
    if (firstFrameMs) std::printf(", first frame after %.0f ms", *firstFrameMs);
    std::printf("\n");
    if (picturesWritten)
        std::printf("  %llu pictures: %s ... %s\n", static_cast<unsigned long long>(picturesWritten),
                    FramePath(*firstPicture).c_str(), FramePath(*lastPicture).c_str());
    if (framesPresented <= options.fromFrame && (options.writePng || video))
        std::printf("  no pictures: the show presented %llu frames, none of them from frame %llu on\n",
                    static_cast<unsigned long long>(framesPresented),
                    static_cast<unsigned long long>(options.fromFrame));
    if (wav)
        std::printf("  sound: %s (%llu stereo frames at %d Hz)\n", wavPath.c_str(),
                    static_cast<unsigned long long>(wav->Frames()), offline::SampleRate);
    if (haveVideo) std::printf("  video: %s\n", video->Path().c_str());
    std::fflush(stdout);
    finished = !failed;
    return *finished;
}
