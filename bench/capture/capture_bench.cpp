// Captures the whole show with muzu-capture, as a user would, and prints its speed as a multiple of real
// time, the time to its first presented frame and its peak memory, with pictures off, on, and with the video;
// then the same captures at 640x480, 1440x1080 and 1920x1440 side by side: speed and CPU per frame; then two
// seconds from the middle of the show at 1920x1440 against the whole show at that size. "jobs": only the whole show
// at 1280x960 once with one capture and once with --jobs 2, which must write the same files.
// usage: muzu_capture_bench [range|jobs]   (range: only the comparison of two seconds against the whole show)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;
    double wallSeconds = 0;
    long peakKilobytes = 0;
    double cpuSeconds = 0;  // user and system time of the capture and of what it started
    std::string output;
};

// Runs the program in the show's folder with its output to a file; times it and reads its peak memory.
Outcome RunCapture(const std::vector<std::string>& arguments, const std::string& outputFile) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
    outcome.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ifstream output(outputFile);
    std::ostringstream text;
    text << output.rdbuf();
    outcome.output = text.str();
    return outcome;
}

double Number(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return -1;
    return std::stod(match[1]);
}

using NamedRun = std::pair<const char*, std::vector<std::string>>;

// Runs the two captures one after the other, each into a fresh --out folder, prints their times under the title and
// gives the second's wall time as a share of the first's.
double SecondsShare(const char* title, const NamedRun& first, const NamedRun& second, const std::string& outputFile) {
    std::printf("\n%-40s %8s %8s %10s\n", title, "wall s", "CPU s", "exit code");
    double wallSeconds[2] = {};
    int at = 0;
    for (const NamedRun* run : {&first, &second}) {
        const std::vector<std::string>& arguments = run->second;
        const auto out = std::find(arguments.begin(), arguments.end(), "--out");
        if (out != arguments.end()) std::filesystem::remove_all(*(out + 1));
        const Outcome outcome = RunCapture(arguments, outputFile);
        wallSeconds[at++] = outcome.wallSeconds;
        std::printf("%-40s %8.2f %8.2f %10d\n", run->first, outcome.wallSeconds, outcome.cpuSeconds, outcome.exitCode);
        std::fflush(stdout);
    }
    return wallSeconds[1] / wallSeconds[0];
}

// Frames 1500 to 1600 at 1920x1440, pictures and video, against the whole show at that size: the frames before
// the range are drawn only for the show's state, and the capture stops after the range.
void CompareRange(const std::filesystem::path& work, const std::string& outputFile) {
    const std::vector<std::string> whole = {MUZU_CAPTURE, "--out", (work / "out").string(), "--size", "1920x1440"};
    std::vector<std::string> range = whole;
    range.insert(range.end(), {"--from", "1500", "--to", "1600"});
    const double share = SecondsShare("at 1920x1440, pictures and video", {"whole show", whole},
                                      {"--from 1500 --to 1600", range}, outputFile);
    std::printf("the range takes %.3f of the whole show's time (target under 0.2: %s)\n", share,
                share < 0.2 ? "met" : "missed");
}

// Whether two folders hold the same pictures and sound, and show.mp4s that decode to the same frames.
bool SameCapture(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string files = "diff -r -x show.mp4 '" + a.string() + "' '" + b.string() + "' >/dev/null";
    const auto frames = [](const std::filesystem::path& dir) {
        return "ffmpeg -v error -i '" + (dir / "show.mp4").string() + "' -map 0:v -f framemd5 - | grep -v '^#'";
    };
    const std::string video = "cmp -s <(" + frames(a) + ") <(" + frames(b) + ")";
    return std::system(files.c_str()) == 0 && std::system(("bash -c \"" + video + "\"").c_str()) == 0;
}

// The whole show at 1280x960 with pictures and video: one capture, then --jobs 2, which must write the same files.
void CompareJobs(const std::filesystem::path& work, const std::string& outputFile) {
    const std::vector<std::string> single = {MUZU_CAPTURE, "--out", (work / "single").string(), "--size", "1280x960"};
    const std::vector<std::string> jobs = {MUZU_CAPTURE, "--out", (work / "jobs").string(), "--size", "1280x960",
                                           "--jobs", "2"};
    const double share = SecondsShare("whole show at 1280x960, pictures, video", {"one capture", single},
                                      {"--jobs 2", jobs}, outputFile);
    std::printf("--jobs 2 takes %.3f of one capture's time (target at most 0.65: %s); the files are %s\n", share,
                share <= 0.65 ? "met" : "missed", SameCapture(work / "single", work / "jobs") ? "the same" : "NOT the same");
}

}  // namespace

int main(int argc, char** argv) {
    if (chdir(MUZU_SHOW_DIR) != 0) {
        std::perror(MUZU_SHOW_DIR);
        return 1;
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("muzu-capture-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    const std::string outputFile = (work / "summary.txt").string();
    if (argc > 1 && std::string(argv[1]) == "range") {
        CompareRange(work, outputFile);
        std::filesystem::remove_all(work);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "jobs") {
        CompareJobs(work, outputFile);
        std::filesystem::remove_all(work);
        return 0;
    }

    // What starting the process costs before its main runs, which the tool's own first-frame figure leaves out.
    const Outcome help = RunCapture({MUZU_CAPTURE, "--help"}, outputFile);

    struct Setup {
        const char* name;
        std::vector<std::string> options;
        double target;
    };
    const std::vector<Setup> setups = {
        {"no pictures, no video", {"--no-png", "--no-video"}, 5.0},
        {"pictures, no video", {"--no-video"}, 2.0},
        {"pictures and video", {}, 0.0},
    };
    std::printf("%-24s %8s %8s %8s %12s %12s %10s\n", "capture", "show s", "wall s", "CPU s", "x real time",
                "first frame", "peak MiB");
    for (const Setup& setup : setups) {
        std::filesystem::remove_all(work / "out");
        std::vector<std::string> arguments = {MUZU_CAPTURE, "--out", (work / "out").string()};
        arguments.insert(arguments.end(), setup.options.begin(), setup.options.end());
        const Outcome run = RunCapture(arguments, outputFile);
        const double showSeconds = Number(run.output, R"(\(([0-9.]+) s of show\))");
        const double firstFrameMs = Number(run.output, R"(first frame after ([0-9]+) ms)") + help.wallSeconds * 1000.0;
        const double speed = showSeconds / run.wallSeconds;
        std::printf("%-24s %8.2f %8.2f %8.2f %11.1fx %9.0f ms %10.1f", setup.name, showSeconds, run.wallSeconds,
                    run.cpuSeconds, speed, firstFrameMs, run.peakKilobytes / 1024.0);
        if (setup.target > 0) std::printf("   (target %.0fx: %s)", setup.target, speed >= setup.target ? "met" : "missed");
        if (run.exitCode != 1) std::printf("   exit code %d, not the song's end", run.exitCode);
        std::printf("\n");
    }
    std::printf("first frame: from starting the process (%.0f ms of it before main); target 300 ms\n",
                help.wallSeconds * 1000.0);
    std::printf("peak MiB: the largest resident size of the capture or of a program it started (ffmpeg)\n");
    std::printf("no pictures, no video: no frame is seen, so each is drawn at its smallest size (4x3)\n");

    // --size: times real time and CPU milliseconds per frame (the capture's and ffmpeg's) at each size.
    const char* const sizes[] = {"640x480", "1440x1080", "1920x1440"};
    std::printf("\n%-24s", "x real time, CPU/frame");
    for (const char* size : sizes) std::printf("%22s", size);
    std::printf("\n");
    for (const Setup& setup : setups) {
        std::printf("%-24s", setup.name);
        for (const char* size : sizes) {
            std::filesystem::remove_all(work / "out");
            std::vector<std::string> arguments = {MUZU_CAPTURE, "--out", (work / "out").string(), "--size", size};
            arguments.insert(arguments.end(), setup.options.begin(), setup.options.end());
            const Outcome run = RunCapture(arguments, outputFile);
            const double showSeconds = Number(run.output, R"(\(([0-9.]+) s of show\))");
            const double frames = Number(run.output, R"(([0-9]+) frames \()");
            std::printf("%8.2fx %8.1f ms%s", showSeconds / run.wallSeconds, run.cpuSeconds * 1000.0 / frames,
                        run.exitCode == 1 ? "  " : " !");
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf("(! after a figure: the capture did not end at the song's end)\n");
    CompareRange(work, outputFile);
    std::filesystem::remove_all(work);
    return 0;
}
