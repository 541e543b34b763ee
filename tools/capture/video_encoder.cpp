// Runs ffmpeg twice: once fed the raw frames through a pipe (H.264, 50 fps), once to add the WAV's sound.
#include "tools/capture/video_encoder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/capture/child_process.h"
#include "tools/capture/unfinished_file.h"

namespace {

// Only stdinPipe is set, so Spawn hands back the write end of the child's standard input through
// *pipe.
ChildStart StdinPipe(std::FILE** pipe) {
    ChildStart how;
    how.stdinPipe = pipe;
    return how;
}

}  // namespace

// Looked up on the path rather than started, so that asking costs nothing before the first frame.
bool FfmpegAvailable() {
    // Splits PATH at each ':' and checks for an executable ffmpeg in each folder. An empty entry
    // stands for ".", so "/usr/bin::/bin" checks /usr/bin, . and /bin, and an unset PATH checks
    // ./ffmpeg alone.
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/ffmpeg").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The pictures go to a hidden file beside show.mp4 until Finish muxes the sound in and removes it.
VideoEncoder::VideoEncoder(const std::string& dir, bool losslessPart)
    : outDir(dir), picturePath(dir + "/.pictures.mp4"), lossless(losslessPart) {}

// Lossless parts use quantizer 0 with the fastest preset, since they are coded again when joined.
// Otherwise CRF 16 with a slower preset.
std::vector<std::string> H264Coding(bool lossless) {
    if (lossless) return {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p"};
    return {"-c:v", "libx264", "-preset", "fast", "-crf", "16", "-pix_fmt", "yuv420p"};
}

VideoEncoder::~VideoEncoder() { Abandon(); }

// Can be called any number of times: afterwards pipe is null and encoder is -1, so the destructor
// after a failed Add or Finish does nothing more than remove the picture file again.
void VideoEncoder::Abandon() {
    if (pipe) std::fclose(pipe);
    pipe = nullptr;
    if (encoder > 0) {
        kill(encoder, SIGKILL);
        WaitFor(encoder, "ffmpeg");
    }
    encoder = -1;
    std::remove(picturePath.c_str());
}

// ffmpeg is told the first frame's size, so every later frame must have the same width and height,
// or the raw stream falls out of step.
bool VideoEncoder::Add(const offline::Frame& frame) {
    if (!error.empty()) return false;
    if (!pipe) {
        // A closed pipe must show up as a failed write, not end the capture.
        std::signal(SIGPIPE, SIG_IGN);
        // Kept so AddSound can cut the WAV from the sound that played with this frame, not from
        // the start of the recording.
        firstFrame = frame.index;
        const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
        std::string reason;
        std::vector<std::string> arguments = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                              "-pix_fmt", "rgba", "-s", size, "-framerate",
                                              std::to_string(1000 / FramePeriodMs), "-i", "-", "-vf", "vflip"};
        const std::vector<std::string> coding = H264Coding(lossless);
        arguments.insert(arguments.end(), coding.begin(), coding.end());
        arguments.push_back(picturePath);
        encoder = Spawn(arguments, StdinPipe(&pipe), &reason);
        if (encoder <= 0 || !pipe) {
            error = "cannot start ffmpeg: " + reason;
            Abandon();
            return false;
        }
    }
    // Four bytes per pixel, matching "-pix_fmt rgba" above.
    const std::size_t bytes = static_cast<std::size_t>(frame.width) * frame.height * 4;
    if (std::fwrite(frame.pixels, 1, bytes, pipe) != bytes) {
        error = std::string("ffmpeg stopped taking frames: ") + std::strerror(errno);
        Abandon();
        return false;
    }
    ++framesAdded;
    return true;
}

bool VideoEncoder::Finish(const std::string& wavPath) {
    if (!error.empty()) return false;
    if (!pipe) {
        error = "no frames to encode";
        return false;
    }
    const bool written = std::fclose(pipe) == 0;
    // Saved at once because WaitFor may change errno before the message is built.
    const int closeErrno = errno;
    pipe = nullptr;
    // An empty result means ffmpeg exited cleanly; otherwise it holds the reason.
    const std::string encoded = WaitFor(encoder, "ffmpeg");
    encoder = -1;
    if (!written || !encoded.empty()) {
        error = "ffmpeg could not encode the frames: " + (encoded.empty() ? std::strerror(closeErrno) : encoded);
        Abandon();
        return false;
    }
    // The pictures are copied as they are, so only the sound is coded in this second run.
    const std::string muxed = AddSound({"-i", picturePath}, wavPath, firstFrame, framesAdded, Path(), {"-c:v", "copy"});
    std::remove(picturePath.c_str());
    if (muxed.empty()) return true;
    error = "ffmpeg could not add the sound: " + muxed;
    return false;
}

std::string AddSound(const std::vector<std::string>& pictureInput, const std::string& wavPath,
                     std::uint64_t firstFrame, std::uint64_t frames, const std::string& videoPath,
                     const std::vector<std::string>& pictureCoding) {
    // For example, with 960 sound frames per picture frame, firstFrame 10 and 5 frames keep
    // samples 9600 up to 14400. asetpts then restarts the sound's time at zero so it lines up with
    // the first picture.
    const std::uint64_t firstSample = firstFrame * SoundFramesPerFrame;
    const std::uint64_t endSample = (firstFrame + frames) * SoundFramesPerFrame;
    const std::string trim = "atrim=start_sample=" + std::to_string(firstSample) +
                             ":end_sample=" + std::to_string(endSample) + ",asetpts=PTS-STARTPTS";
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    arguments.insert(arguments.end(), pictureInput.begin(), pictureInput.end());
    // Input 0 is the pictures and input 1 the WAV, so the video comes from the first and the audio
    // from the second.
    arguments.insert(arguments.end(), {"-i", wavPath, "-map", "0:v", "-map", "1:a"});
    arguments.insert(arguments.end(), pictureCoding.begin(), pictureCoding.end());
    arguments.insert(arguments.end(), {"-af", trim, "-c:a", "aac", "-b:a", "256k", videoPath});
    const std::string muxed = Run(arguments);
    // A partly written video is removed so that a failure leaves no file behind.
    if (!muxed.empty()) RemoveUnfinished(videoPath);
    return muxed;
}
