// Starts one copy of this program per part with --part K/N into the output folder's hidden staging folder, reads
// their progress through pipes into one line, stops all of them when one fails or a signal comes, and joins them.
#include "tools/capture/jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "music/song_clock.h"
#include "platform/host_files.h"
#include "platform/show_timing.h"
#include "tools/capture/child_process.h"
#include "tools/capture/exit_codes.h"
#include "tools/capture/join.h"
#include "tools/capture/output_folder.h"
#include "tools/capture/parts.h"
#include "tools/capture/progress.h"
#include "tools/capture/signals.h"
#include "tools/capture/song_length.h"

namespace {

volatile std::sig_atomic_t StopSignal = 0;

void NoteStopSignal(int signal) { StopSignal = signal; }

struct Running {
    unsigned number;
    std::string dir, log;
    pid_t pid = -1;
    int progress = -1;      // the read end of the part's progress pipe
    std::string pending;    // a progress line read in part
    std::uint64_t presented = 0;
    std::optional<PartRange> range;  // for the progress line; none when the parts will refuse the split
    bool ended = false;
    int exitCode = -1;      // -1: a signal ended it
    std::string how;        // how it ended, in words, when not with 0 or 1
};

// The arguments that make a copy of this program render part `number` into dir, as the options ask.
std::vector<std::string> PartArguments(const CaptureOptions& options, unsigned number, unsigned count,
                                       const std::string& dir) {
    // This very program, even if its file has been replaced since it started.
    std::vector<std::string> arguments = {"/proc/self/exe", "--out", dir, "--part",
                                          std::to_string(number) + "/" + std::to_string(count), "--from",
                                          std::to_string(options.fromFrame), "--every", std::to_string(options.every),
                                          "--ticks", std::to_string(options.startTicks), "--answer",
                                          options.answerYes ? "yes" : "no", "--player",
                                          options.ownPlayer ? "own" : "openmpt"};
    if (options.toFrame) arguments.insert(arguments.end(), {"--to", std::to_string(*options.toFrame)});
    if (options.frameSize)
        arguments.insert(arguments.end(), {"--size", std::to_string(options.frameSize->width) + "x" +
                                                         std::to_string(options.frameSize->height)});
    if (!options.writePng) arguments.push_back("--no-png");
    if (!options.writeVideo) arguments.push_back("--no-video");
    return arguments;
}

// Reads what the part has reported: one line per report, the frames its show has presented. The pipe closes when
// the part ends.
void ReadProgress(Running& part) {
    char buffer[256];
    for (;;) {
        const ssize_t got = read(part.progress, buffer, sizeof buffer);
        if (got == 0) {
            close(part.progress);
            part.progress = -1;
        }
        if (got <= 0) return;
        part.pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = part.pending.find('\n')) != std::string::npos) {
            part.presented = std::strtoull(part.pending.substr(0, end).c_str(), nullptr, 10);
            part.pending.erase(0, end + 1);
        }
    }
}

// Notes a part that has ended: 0 is a finished part; the join reads how far it got.
void Reap(Running& part, bool wait) {
    if (part.ended) return;
    int status = 0;
    const pid_t done = waitpid(part.pid, &status, wait ? 0 : WNOHANG);
    if (done != part.pid) return;
    part.ended = true;
    const std::string name = "part " + std::to_string(part.number);
    if (WIFEXITED(status)) {
        part.exitCode = WEXITSTATUS(status);
        if (part.exitCode != 0) part.how = name + " ended with exit code " + std::to_string(part.exitCode);
    } else {
        part.how = name + " was stopped by " + strsignal(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
}

// The frames of their ranges the parts have presented, and each part's share in words.
std::uint64_t FramesDone(const std::vector<Running>& parts, std::string* detail) {
    std::uint64_t total = 0;
    *detail = " (parts:";
    for (const Running& part : parts) {
        std::uint64_t done = 0;
        if (part.range && part.presented > part.range->from) {
            done = part.presented - part.range->from;
            if (part.range->to) done = std::min(done, *part.range->to + 1 - part.range->from);
        }
        total += done;
        *detail += " " + std::to_string(done);
    }
    *detail += ")";
    return total;
}

void PrintLog(const std::string& path) {
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);)
        if (line.rfind("muzu-capture: ", 0) != 0 || line.find(" frames (") == std::string::npos)
            std::fprintf(stderr, "  %s\n", line.c_str());
}

// The joined files take their places in the folder; the summary says where. False when they could not.
bool PlaceJoined(OutputFolder& folder, const JoinedCapture& joined, const std::string& outDir,
                 std::chrono::steady_clock::time_point started) {
    std::string error;
    const bool placed = folder.Commit(&error);
    folder.Release();
    if (placed)
        PrintJoinedSummary(joined, outDir, started);
    else
        std::fprintf(stderr, "muzu-capture: %s\n", error.c_str());
    return placed;
}

}  // namespace

int RunJobs(const CaptureOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const unsigned count = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    HandleEndingSignals(NoteStopSignal);
    std::signal(SIGPIPE, SIG_IGN);
    OutputFolder folder;
    std::string error;
    if (!folder.Claim(options.outDir, &error)) {
        std::fprintf(stderr, "muzu-capture: %s; nothing was written\n", error.c_str());
        return OutputFailedCode;
    }
    // Only for the progress line: each part times the song itself and reports any fault in it.
    const SongTiming song = TimeSong(HostPath("plonkk.xm"), SongEnd.order, SongEnd.row,
                                     options.ownPlayer ? ModuleEngine::Own : ModuleEngine::Openmpt);
    const std::optional<std::uint64_t> showFrames =
        song.secondsUntil ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*song.secondsUntil * 1000.0 / FramePeriodMs))
                          : std::nullopt;

    std::vector<Running> parts(count);
    std::string refusal;
    setenv(ProgressFdVariable, "3", 1);
    for (unsigned k = 1; k <= count; ++k) {
        Running& part = parts[k - 1];
        part.number = k;
        part.dir = folder.Staging() + "/part-" + std::to_string(k);
        part.log = folder.Staging() + "/part-" + std::to_string(k) + ".log";
        part.range = PlanPart(options, k, count, showFrames, &refusal);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            part.ended = true;
            part.how = std::string("cannot start part ") + std::to_string(k) + ": " + std::strerror(errno);
            break;
        }
        ChildStart how;
        how.outputFile = part.log;
        how.reportFd = fds[1];
        how.ownGroup = false;
        std::string reason;
        part.pid = Spawn(PartArguments(options, k, count, part.dir), how, &reason);
        close(fds[1]);
        part.progress = fds[0];
        fcntl(part.progress, F_SETFL, O_NONBLOCK);
        if (part.pid <= 0) {
            part.ended = true;
            part.how = "cannot start part " + std::to_string(k) + ": " + reason;
            break;
        }
    }
    unsetenv(ProgressFdVariable);

    std::optional<std::uint64_t> rangeFrames;
    if (showFrames || options.toFrame) {
        const std::uint64_t end = options.toFrame ? *options.toFrame + 1 : *showFrames;
        rangeFrames = end > options.fromFrame ? end - options.fromFrame : 0;
    }
    ProgressLine progress(rangeFrames);
    const Running* failed = nullptr;
    for (;;) {
        std::vector<pollfd> watched;
        for (const Running& part : parts)
            if (part.progress >= 0) watched.push_back(pollfd{part.progress, POLLIN, 0});
        poll(watched.data(), watched.size(), 200);
        bool allEnded = true;
        for (Running& part : parts) {
            if (part.progress >= 0) ReadProgress(part);
            if (part.pid > 0) Reap(part, false);
            if (!failed && !part.how.empty()) failed = &part;
            allEnded = allEnded && part.ended;
        }
        std::string detail;
        progress.Update(FramesDone(parts, &detail), false, detail);
        if (allEnded || failed || StopSignal) break;
    }
    progress.Clear();
    // A failed part or a signal stops every part; each finishes its files as on a closed window, then all go.
    for (Running& part : parts)
        if (!part.ended && part.pid > 0) kill(part.pid, SIGTERM);
    for (Running& part : parts) {
        if (part.pid > 0) Reap(part, true);
        if (part.progress >= 0) close(part.progress);
    }
    if (failed || StopSignal) {
        if (failed) {
            std::fprintf(stderr, "muzu-capture: %s, so every part was stopped and nothing was kept:\n",
                         failed->how.c_str());
            PrintLog(failed->log);
        } else {
            std::fprintf(stderr, "muzu-capture: stopped by %s; every part was stopped and nothing was kept\n",
                         strsignal(StopSignal));
        }
        folder.Abandon();
        if (failed) return failed->exitCode > 0 ? failed->exitCode : OutputFailedCode;
        return 128 + StopSignal;
    }

    std::vector<std::string> dirs;
    for (const Running& part : parts) dirs.push_back(part.dir);
    JoinedCapture joined;
    int code = 0;
    const bool made = JoinParts(dirs, folder.Staging(), true, options.writeVideo, &joined, &error, &code);
    if (!made) {
        std::fprintf(stderr, "muzu-capture: %s; nothing was kept\n", error.c_str());
        folder.Abandon();
        return code;
    }
    std::error_code ignored;
    for (const Running& part : parts) {
        std::filesystem::remove_all(part.dir, ignored);
        std::filesystem::remove(part.log, ignored);
    }
    return PlaceJoined(folder, joined, options.outDir, started) ? (joined.endedAtShowEnd ? 1 : 0) : OutputFailedCode;
}

int RunJoin(const CaptureOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    OutputFolder folder;
    std::string error;
    if (!folder.Claim(options.outDir, &error)) {
        std::fprintf(stderr, "muzu-capture: %s; nothing was written\n", error.c_str());
        return OutputFailedCode;
    }
    JoinedCapture joined;
    int code = 0;
    if (!JoinParts(options.joinDirs, folder.Staging(), false, options.writeVideo, &joined, &error, &code)) {
        std::fprintf(stderr, "muzu-capture: %s\nnothing was written\n", error.c_str());
        folder.Abandon();
        return code;
    }
    return PlaceJoined(folder, joined, options.outDir, started) ? 0 : OutputFailedCode;
}
