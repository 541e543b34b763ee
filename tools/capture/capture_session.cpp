// Writes frame-NNNNN.png, audio.wav and show.mp4 as the show runs, and finishes them on every way out.
#include "tools/capture/capture_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/module_player.h"
#include "tools/capture/exit_codes.h"

namespace {

std::optional<std::uint64_t> ExpectedFrames(const SongTiming& song) {
    if (!song.secondsUntil) return std::nullopt;
    return static_cast<std::uint64_t>(*song.secondsUntil * 1000.0 / offline::FramePeriodMs);
}

}  // namespace

CaptureSession::CaptureSession(const CaptureOptions& chosen)
    : options(chosen), started(std::chrono::steady_clock::now()),
      song(TimeSong(HostPath("plonkk.xm"), SongEnd.order, SongEnd.row)), progress(ExpectedFrames(song)) {
    // Without its song the show stops at start-up with exit code 1, which would read as the song's end:
    // refuse before anything is written.
    // The song's timing comes from libopenmpt; the player chosen for the sound must read the song too.
    std::string unplayable;
    const ModuleEngine engine = options.ownPlayer ? ModuleEngine::Own : ModuleEngine::Openmpt;
    if (song.error.empty() && !ModulePlayer::Load(HostPath("plonkk.xm"), &unplayable, engine))
        song.error = HostPath("plonkk.xm") + ": " + unplayable;
    if (!song.error.empty()) {
        std::fprintf(stderr, "muzu-capture: %s\n", song.error.c_str());
        cannotStart = NoSongCode;
        return;
    }
    cannotStart = OutputFailedCode;
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);
    if (error) {
        std::fprintf(stderr, "muzu-capture: cannot make the folder %s: %s\n", options.outDir.c_str(),
                     error.message().c_str());
        return;
    }
    wav = std::make_unique<WavWriter>(options.outDir + "/audio.wav", offline::SampleRate);
    if (!wav->Ok()) {
        std::fprintf(stderr, "muzu-capture: %s\n", wav->Error().c_str());
        return;
    }
    if (options.writePng) pictures = std::make_unique<PictureWriters>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.writeVideo) {
        if (FfmpegAvailable())
            video = std::make_unique<VideoEncoder>(options.outDir);
        else
            std::fprintf(stderr, "muzu-capture: ffmpeg is not installed, so there will be no show.mp4\n");
    }
    cannotStart.reset();
}

offline::Settings CaptureSession::BackendSettings() {
    offline::Settings settings;
    settings.startTicks = options.startTicks;
    settings.frameSize = options.frameSize;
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
    // Running on would only fill the disk further with a capture that is already incomplete.
    offline::RequestClose();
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
        }
    }
    if (!failed && video && InRange(options, frame.index) && !video->Add(frame)) Fail(video->Error() + "; no show.mp4");
    progress.Update(framesPresented);
    StopIfSongRepeated(frame.index);
}

// A song that never reaches the show's end would otherwise be captured forever; --to asks for frames up to
// its end whatever the song does.
void CaptureSession::StopIfSongRepeated(std::uint64_t frameIndex) {
    if (songRepeated || !offline::SongRepeated()) return;
    if (options.toFrame && frameIndex < *options.toFrame) return;
    songRepeated = true;
    progress.Clear();
    std::fprintf(stderr,
                 "muzu-capture: the song played through once and started again without reaching order %d, row %d "
                 "(the show's end); stopping after frame %llu\n",
                 SongEnd.order, SongEnd.row, static_cast<unsigned long long>(frameIndex));
    offline::RequestClose();
}

void CaptureSession::TakeSound(const std::int16_t* interleaved, std::size_t frames) {
    if (failed) return;
    wav->Append(interleaved, frames);
    if (!wav->Ok()) Fail(wav->Error());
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
    if (wav && !wav->Finish()) Fail(wav->Error());
    bool haveVideo = false;
    if (video && !failed) {
        haveVideo = video->Finish(wavPath);
        if (!haveVideo) Fail(video->Error() + "; no show.mp4");
    } else if (video) {
        video->Abandon();
    }

    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double showSeconds = static_cast<double>(framesPresented) * offline::FramePeriodMs / 1000.0;
    std::printf("muzu-capture: %llu frames (%.2f s of show) in %.2f s, %.1fx real time", 
                static_cast<unsigned long long>(framesPresented), showSeconds, wallSeconds,
                wallSeconds > 0 ? showSeconds / wallSeconds : 0.0);
    if (firstFrameMs) std::printf(", first frame after %.0f ms", *firstFrameMs);
    std::printf("\n");
    const PictureWriters::Written written = pictures ? pictures->Done() : PictureWriters::Written();
    if (written.count)
        std::printf("  %llu pictures: %s ... %s\n", static_cast<unsigned long long>(written.count),
                    FramePath(*written.first).c_str(), FramePath(*written.last).c_str());
    if (framesPresented <= options.fromFrame && (options.writePng || video))
        std::printf("  no pictures: the show presented %llu frames, none of them from frame %llu on\n",
                    static_cast<unsigned long long>(framesPresented),
                    static_cast<unsigned long long>(options.fromFrame));
    if (wav)
        std::printf("  sound: %s (%llu stereo frames at %d Hz%s)\n", wavPath.c_str(),
                    static_cast<unsigned long long>(wav->Frames()), offline::SampleRate,
                    wav->Error().empty() ? "" : ", incomplete");
    if (haveVideo) std::printf("  video: %s\n", video->Path().c_str());
    std::fflush(stdout);
    finished = !failed;
    return *finished;
}

int CaptureSession::ExitCode(int showCode) {
    if (!Finish()) return OutputFailedCode;
    return songRepeated ? SongRepeatedCode : showCode;
}
