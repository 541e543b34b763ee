// Runs ffmpeg twice: once fed the raw frames through a pipe (H.264, 50 fps), once to add the WAV's sound.
#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/capture/unfinished_file.h"

extern char** environ;

namespace {

// Starts a program found on the path in a process group of its own, so that a Ctrl-C meant for the capture
// does not stop it halfway: the capture decides when it ends. Its standard input is a pipe the caller
// writes (stdinPipe) or /dev/null. On failure returns -1 with the reason in *error.
pid_t Spawn(const std::vector<std::string>& arguments, std::FILE** stdinPipe, std::string* error) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (stdinPipe && pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinPipe)
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) *error = std::strerror(failed);
    if (stdinPipe) {
        close(fds[0]);
        *stdinPipe = failed ? nullptr : fdopen(fds[1], "wb");
        if (failed) close(fds[1]);
    }
    return failed ? -1 : child;
}

// Waits for the child; empty when it exited with 0, otherwise how it ended.
std::string WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::strerror(errno);
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "" : "ffmpeg exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("ffmpeg was stopped by ") + strsignal(WTERMSIG(status));
    return "ffmpeg ended abnormally";
}

std::string Run(const std::vector<std::string>& arguments) {
    std::string error;
    const pid_t child = Spawn(arguments, nullptr, &error);
    return child > 0 ? WaitFor(child) : "cannot start ffmpeg: " + error;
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

VideoEncoder::~VideoEncoder() { Abandon(); }

void VideoEncoder::Abandon() {
    if (pipe) std::fclose(pipe);
    pipe = nullptr;
    if (encoder > 0) {
        kill(encoder, SIGKILL);
        WaitFor(encoder);
    }
    encoder = -1;
    std::remove(picturePath.c_str());
}

bool VideoEncoder::Add(const offline::Frame& frame) {
    if (!error.empty()) return false;
    if (!pipe) {
        // A closed pipe must show up as a failed write, not end the capture.
        std::signal(SIGPIPE, SIG_IGN);
        firstFrame = frame.index;
        const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
        std::string reason;
        encoder = Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba",
                         "-s", size, "-framerate", std::to_string(1000 / FramePeriodMs), "-i", "-", "-vf",
                         "vflip", "-c:v", "libx264", "-preset", "fast", "-crf", "16", "-pix_fmt", "yuv420p",
                         picturePath},
                        &pipe, &reason);
        if (encoder <= 0 || !pipe) {
            error = "cannot start ffmpeg: " + reason;
            Abandon();
            return false;
        }
    }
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
    const int closeErrno = errno;
    pipe = nullptr;
    const std::string encoded = WaitFor(encoder);
    encoder = -1;
    if (!written || !encoded.empty()) {
        error = "ffmpeg could not encode the frames: " + (encoded.empty() ? std::strerror(closeErrno) : encoded);
        Abandon();
        return false;
    }
    const std::uint64_t firstSample = firstFrame * SoundFramesPerFrame;
    const std::uint64_t endSample = (firstFrame + framesAdded) * SoundFramesPerFrame;
    const std::string trim = "atrim=start_sample=" + std::to_string(firstSample) +
                             ":end_sample=" + std::to_string(endSample) + ",asetpts=PTS-STARTPTS";
    const std::string muxed = Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                                   picturePath, "-i", wavPath, "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-af",
                                   trim, "-c:a", "aac", "-b:a", "256k", Path()});
    std::remove(picturePath.c_str());
    if (muxed.empty()) return true;
    error = "ffmpeg could not add the sound: " + muxed;
    RemoveUnfinished(Path());
    return false;
}
