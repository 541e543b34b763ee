// Runs ffmpeg twice: once fed the raw frames through a pipe (H.264, 50 fps), once to add the WAV's sound.
#include "tools/capture/video_encoder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Starts a program found on the path; with stdinPipe its standard input is a pipe the caller writes.
pid_t Spawn(const std::vector<std::string>& arguments, std::FILE** stdinPipe) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (stdinPipe) {
        if (pipe(fds) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdinPipe) {
        close(fds[0]);
        *stdinPipe = failed ? nullptr : fdopen(fds[1], "wb");
        if (failed) close(fds[1]);
    }
    return failed ? -1 : child;
}

bool WaitSucceeded(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Run(const std::vector<std::string>& arguments) {
    const pid_t child = Spawn(arguments, nullptr);
    return child > 0 && WaitSucceeded(child);
}

}  // namespace

// Looked up on the path rather than started, so that asking costs nothing before the first frame.
bool FfmpegAvailable() {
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

VideoEncoder::VideoEncoder(const std::string& dir) : outDir(dir), picturePath(dir + "/.pictures.mp4") {}

VideoEncoder::~VideoEncoder() {
    if (pipe) std::fclose(pipe);
    if (encoder > 0) WaitSucceeded(encoder);
}

bool VideoEncoder::Add(const offline::Frame& frame) {
    if (failed) return false;
    if (!pipe) {
        // A closed pipe must show up as a failed write, not end the capture.
        std::signal(SIGPIPE, SIG_IGN);
        firstFrame = frame.index;
        const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
        encoder = Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                "rgba", "-s", size, "-framerate", std::to_string(1000 / offline::FramePeriodMs),
                                "-i", "-", "-vf", "vflip", "-c:v", "libx264", "-preset", "fast", "-crf", "16",
                                "-pix_fmt", "yuv420p", picturePath},
                               &pipe);
        if (encoder <= 0 || !pipe) {
            std::fprintf(stderr, "muzu-capture: could not start ffmpeg; no show.mp4\n");
            failed = true;
            return false;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(frame.width) * frame.height * 4;
    if (std::fwrite(frame.pixels, 1, bytes, pipe) != bytes) {
        std::fprintf(stderr, "muzu-capture: ffmpeg stopped taking frames; no show.mp4\n");
        failed = true;
        return false;
    }
    ++framesAdded;
    return true;
}

bool VideoEncoder::Finish(const std::string& wavPath) {
    if (!pipe) return false;
    const bool written = std::fclose(pipe) == 0;
    pipe = nullptr;
    const bool encoded = WaitSucceeded(encoder);
    encoder = -1;
    if (failed || !written || !encoded) {
        std::fprintf(stderr, "muzu-capture: ffmpeg could not encode the frames; no show.mp4\n");
        std::remove(picturePath.c_str());
        return false;
    }
    const std::uint64_t firstSample = firstFrame * offline::SoundFramesPerFrame;
    const std::uint64_t endSample = (firstFrame + framesAdded) * offline::SoundFramesPerFrame;
    const std::string trim = "atrim=start_sample=" + std::to_string(firstSample) +
                             ":end_sample=" + std::to_string(endSample) + ",asetpts=PTS-STARTPTS";
    const bool muxed = Run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", picturePath, "-i", wavPath,
                            "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-af", trim, "-c:a", "aac", "-b:a", "256k",
                            Path()});
    std::remove(picturePath.c_str());
    if (!muxed) std::fprintf(stderr, "muzu-capture: ffmpeg could not add the sound; no show.mp4\n");
    return muxed;
}
