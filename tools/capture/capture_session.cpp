// Writes frame-NNNNN.png, audio.wav and show.mp4 as the show runs, and finishes them on every way out.
#include "tools/capture/capture_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "music/song_clock.h"
#include "platform/host_files.h"
#include "platform/module_player.h"
#include "tools/capture/exit_codes.h"

namespace {

std::optional<std::uint64_t> ExpectedFrames(const SongTiming& song) {
    if (!song.secondsUntil) return std::nullopt;
    return static_cast<std::uint64_t>(*song.secondsUntil * 1000.0 / FramePeriodMs);
}

ModuleEngine Engine(const CaptureOptions& options) {
    return options.ownPlayer ? ModuleEngine::Own : ModuleEngine::Openmpt;
}

}  // namespace

CaptureSession::CaptureSession(const CaptureOptions& chosen)
    : options(chosen), asked(chosen), started(std::chrono::steady_clock::now()),
      song(TimeSong(HostPath("plonkk.xm"), SongEnd.order, SongEnd.row, Engine(chosen))), progress(ExpectedFrames(song)) {
    // Without its song the show stops at start-up with exit code 1, which would read as the song's end:
    // refuse before anything is written. The player that plays the song timed it; it must also find something
    // to play in it.
    std::string unplayable;
    if (song.error.empty() && !ModulePlayer::Load(HostPath("plonkk.xm"), &unplayable, Engine(options)))
        song.error = HostPath("plonkk.xm") + ": " + unplayable;
    if (!song.error.empty()) {
        std::fprintf(stderr, "muzu-capture: %s; looked in %s\n", song.error.c_str(), HostDataFolder().c_str());
        cannotStart = NoSongCode;
        return;
    }
    std::string error;
    if (options.part) {
        const std::optional<PartRange> range =
            PlanPart(options, options.part->number, options.part->count, ExpectedFrames(song), &error);
        if (!range) {
            std::fprintf(stderr, "muzu-capture: %s\n", error.c_str());
            cannotStart = UsageCode;
            return;
        }
        options.fromFrame = range->from;
        options.toFrame = range->to;
        showFingerprint = ShowFingerprint();
    }
    cannotStart = OutputFailedCode;
    if (!folder.Claim(options.outDir, &error)) {
        std::fprintf(stderr, "muzu-capture: %s; nothing was written\n", error.c_str());
        return;
    }
    wav = std::make_unique<WavWriter>(folder.Staging() + "/audio.wav", SoundMixRate);
    if (!wav->Ok()) {
        std::fprintf(stderr, "muzu-capture: %s\n", wav->Error().c_str());
        wav.reset();
        folder.Discard();
        folder.Release();
        return;
    }
    if (options.writePng) pictures = std::make_unique<PictureWriters>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.writeVideo) {
        if (FfmpegAvailable())
            video = std::make_unique<VideoEncoder>(folder.Staging(), options.part.has_value());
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
    // Frames before the range are drawn only for what follows them; without pictures or a video none is seen.
    settings.picturesFrom = options.writePng || video ? options.fromFrame : UINT64_MAX;
    settings.frameSink = [this](const offline::Frame& frame) { TakeFrame(frame); };
    settings.soundSink = [this](const std::int16_t* interleaved, std::size_t frames) { TakeSound(interleaved, frames); };
    return settings;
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
            pictures->Write(FramePath(folder.Staging(), frame.index), frame);
        }
    }
    if (!failed && video && InRange(options, frame.index) && !video->Add(frame)) Fail(video->Error() + "; no show.mp4");
    progress.Update(framesPresented);
    StopIfSongRepeated(frame.index);
    StopAfterRange(frame.index);
}

// Nothing after --to is written: the show closes as its window would, and the sound ends with this frame's.
void CaptureSession::StopAfterRange(std::uint64_t frameIndex) {
    if (!options.toFrame || frameIndex != *options.toFrame) return;
    stoppedAtTo = true;
    offline::RequestClose();
}

// A song that never reaches the show's end would otherwise be captured forever: the player says when its course
// goes round again, and a course too long to tell ends at the song's limit. --to asks for frames up to its end
// whatever the song does, and ends the capture there.
void CaptureSession::StopIfSongRepeated(std::uint64_t frameIndex) {
    if (songRepeated || options.toFrame) return;
    const double showSeconds = static_cast<double>(frameIndex + 1) * FramePeriodMs / 1000.0;
    const bool overlong = showSeconds >= song.longestSeconds;
    if (!overlong && !offline::SongRepeated()) return;
    songRepeated = true;
    progress.Clear();
    if (overlong)
        std::fprintf(stderr,
                     "muzu-capture: the song has not reached order %d, row %d (the show's end) in %.0f s of show, ten "
                     "times its length or half an hour; stopping after frame %llu\n",
                     SongEnd.order, SongEnd.row, showSeconds, static_cast<unsigned long long>(frameIndex));
    else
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
    const std::string videoPath = options.outDir + "/show.mp4";
    if (pictures) {
        const std::string error = pictures->Finish();
        if (!error.empty()) Fail(error);
    }
    if (wav && !wav->Finish()) Fail(wav->Error());
    bool haveVideo = false;
    if (video && !failed && video->FramesAdded() == 0) {
        video->Abandon();  // no frame in the range (the window closed before it): no show.mp4, and nothing failed
    } else if (video && !failed) {
        haveVideo = video->Finish(folder.Staging() + "/audio.wav");
        if (!haveVideo) Fail(video->Error() + "; no show.mp4");
    } else if (video) {
        video->Abandon();
    }

    if (options.part && !failed) WritePartRecord();
    const bool placed = PlaceOutputs();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double showSeconds = static_cast<double>(framesPresented) * FramePeriodMs / 1000.0;
    std::printf("muzu-capture: %llu frames (%.2f s of show) in %.2f s, %.1fx real time", 
                static_cast<unsigned long long>(framesPresented), showSeconds, wallSeconds,
                wallSeconds > 0 ? showSeconds / wallSeconds : 0.0);
    if (firstFrameMs) std::printf(", first frame after %.0f ms", *firstFrameMs);
    std::printf("\n");
    const PictureWriters::Written written = pictures ? pictures->Done() : PictureWriters::Written();
    if (written.count && placed)
        std::printf("  %llu pictures: %s ... %s\n", static_cast<unsigned long long>(written.count),
                    FramePath(options.outDir, *written.first).c_str(), FramePath(options.outDir, *written.last).c_str());
    if (framesPresented <= options.fromFrame && (options.writePng || video))
        std::printf("  no pictures: the show presented %llu frames, none of them from frame %llu on\n",
                    static_cast<unsigned long long>(framesPresented),
                    static_cast<unsigned long long>(options.fromFrame));
    if (wav && placed) {
        std::printf("  sound: %s (%llu stereo frames at %d Hz%s", wavPath.c_str(),
                    static_cast<unsigned long long>(wav->Frames()), SoundMixRate,
                    wav->Error().empty() ? "" : ", incomplete");
        if (stoppedAtTo)
            std::printf(", the show up to the end of frame %llu, where --to stopped it",
                        static_cast<unsigned long long>(*options.toFrame));
        std::printf(")\n");
    }
    if (haveVideo && placed) std::printf("  video: %s\n", videoPath.c_str());
    if (!placed)
        std::printf("  nothing kept: %s holds the earlier capture as it was\n", options.outDir.c_str());
    std::fflush(stdout);
    finished = !failed;
    return *finished;
}

void CaptureSession::WritePartRecord() {
    PartRecord record;
    record.number = options.part->number;
    record.count = options.part->count;
    record.show = showFingerprint;
    record.player = options.ownPlayer ? "own" : "openmpt";
    record.size = options.frameSize ? std::to_string(options.frameSize->width) + "x" +
                                          std::to_string(options.frameSize->height)
                                    : "640x480";
    record.answer = options.answerYes ? "yes" : "no";
    record.ticks = options.startTicks;
    record.every = options.every;
    record.from = asked.fromFrame;
    record.to = asked.toFrame;
    record.range = PartRange{options.fromFrame, options.toFrame};
    record.pictures = options.writePng;
    record.video = video != nullptr;
    if (framesPresented > 0) record.last = framesPresented - 1;
    record.ended = stoppedAtTo ? "to" : songRepeated ? "repeated" : showReturned ? "closed" : "show";
    const std::string path = folder.Staging() + "/" + PartRecordName;
    std::ofstream file(path);
    file << FormatPartRecord(record);
    file.close();
    if (!file) Fail("cannot write " + path);
}

int CaptureSession::StartUpFailed() {
    if (!finished) {
        finished = false;
        if (pictures) pictures->Finish();
        if (video) video->Abandon();
        wav.reset();
        folder.Abandon();
        std::fprintf(stderr, "muzu-capture: the show could not start, so nothing was written\n");
        std::fflush(nullptr);
    }
    return ShowCannotStartCode;
}

// This run's files take their places together. A failed run into a folder holding an earlier capture keeps
// nothing, so that the folder never holds a mixture of two runs; into one without, it keeps what it wrote whole.
// False when this run's files were not placed.
bool CaptureSession::PlaceOutputs() {
    const bool placed = !(failed && folder.HeldEarlierCapture());
    if (placed) {
        std::string error;
        if (!folder.Commit(&error)) Fail(error);
    } else {
        folder.Discard();
    }
    folder.Release();
    return placed;
}

int CaptureSession::ExitCode(int showCode) {
    showReturned = true;
    if (!Finish()) return OutputFailedCode;
    if (songRepeated) return SongRepeatedCode;
    return stoppedAtTo ? 0 : showCode;
}
