// Parses muzu-capture's options and prints its help.
#include "tools/capture/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/offline/offline.h"
#include "tools/capture/exit_codes.h"

namespace {

// More parts than this would only add start-up work: the show's whole run is some 3000 frames.
constexpr std::uint64_t MostJobs = 1000;

// Printed to stdout by --help; -h does the same, though it is not listed here.
const char* const Usage =
    "usage: muzu-capture [options]\n"
    "Runs the show from the current folder (the show's folder) on a virtual clock and writes every\n"
    "presented frame and the sound, exactly 50 frames per second of show time, faster than real time.\n"
    "\n"
    "  --out DIR          output folder (default capture/)\n"
    "  --answer yes|no    the answer to \"fullscreen?\" (default no)\n"
    "  --from N           first frame to write (default 0); the show still runs from its start, drawing\n"
    "                     the frames before it only as small as their shape allows\n"
    "  --to N             last frame to write, after which the capture stops (default: the show's end);\n"
    "                     a song that never reaches the show's end is captured up to this frame\n"
    "  --every N          write every Nth frame of the range as a picture (default 1)\n"
    "  --no-png           write no pictures\n"
    "  --no-video         make no show.mp4\n"
    "  --ticks MS         what the system's millisecond count reads at the start (default 1000000)\n"
    "  --player NAME      the module player for the sound: openmpt (default) or own\n"
    "  --size WxH         the size of every frame in pixels, even numbers up to 7680x4320 (default\n"
    "                     640x480); the show draws the largest 4:3 area, centred, with black bars around\n"
    "  --jobs N           render with N processes at once, each a part of the frames, joined at the\n"
    "                     end into the same files (default 1; 0: one per core)\n"
    "  --part K/N         render only part K of N into --out DIR, for --join (one part per machine);\n"
    "                     exit code 0 once the part is done, also at the show's end; its show.mp4 is\n"
    "                     lossless, for the join to encode once\n"
    "  --join DIR...      join the parts' folders into --out DIR, after checking that they are every part\n"
    "                     of one capture: one show, one size, one player, no frame missing\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "\n"
    "Writes DIR/frame-NNNNN.png (NNNNN: the frame's index from 0), DIR/audio.wav (44100 Hz stereo, the\n"
    "whole run: up to the end of the last frame) and, when ffmpeg is installed, DIR/show.mp4 (the frames of the range at 50 fps with their\n"
    "sound).\n"
    "\n"
    "Exit codes:\n"
    "  0  the capture stopped after the frame --to names, or the window was closed: Esc, Ctrl-C,\n"
    "     SIGTERM or a closed terminal (the files are finished; a signal ignored at the start, as under\n"
    "     nohup, stays ignored)\n"
    "  1  the song reached the show's end (order 7, row 62)\n"
    "  2  the command line was wrong\n"
    "  3  an output file could not be written (the reason is printed), or another capture is writing\n"
    "     into DIR; an earlier capture in DIR is left as it was. In a DIR without one, an unfinished\n"
    "     picture or video is removed, a cut-short audio.wav keeps a header that matches its sound\n"
    "  4  the song played through once and started again without reaching the show's end, or ran ten\n"
    "     times its length (at most 30 minutes of show) without reaching it, so the capture stopped\n"
    "     (with --to the capture goes on to that frame instead, and ends with 0)\n"
    "  5  the show's song (plonkk.xm) is missing or is not a module the chosen player reads; nothing was\n"
    "     written\n"
    "  6  the show could not start: a picture or its font is missing, damaged or cannot be read (the\n"
    "     message names the file and the folder it was looked for in); nothing was written\n"
    "  7  --join: the folders are not every part of one capture, or a part is not complete (the\n"
    "     message names the missing frames); nothing was written\n"
    "With --jobs, a part that fails stops every part and the capture ends with that part's code (3 for a\n"
    "part stopped by a signal); a signal to the capture stops every part and it ends with 128 plus the\n"
    "signal's number (130 for Ctrl-C). Either way DIR is left as it was.\n";

// Null, empty and leading '-' are refused because strtoull would turn "-1" into a huge value. The
// whole text must be digits after strtoull's own leading whitespace and sign handling, and max is
// inclusive: "12" with max 10 fails, and "12abc" fails.
bool ParseCount(const char* text, std::uint64_t max, std::uint64_t* value) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno || *end || parsed > max) return false;
    *value = parsed;
    return true;
}

// WIDTHxHEIGHT, each even (H.264's colour planes are half the size) and within 8K: 7680 by 4320.
bool ParseFrameSize(const char* text, offline::FrameSize* size) {
    // Only digits and 'x' may appear, and the split is at the first 'x'. In "640x480x2", the
    // height text "480x2" fails ParseCount.
    const char* cross = std::strchr(text, 'x');
    if (!cross || std::strspn(text, "0123456789x") != std::strlen(text)) return false;
    const std::string width(text, cross);
    std::uint64_t w = 0, h = 0;
    if (!ParseCount(width.c_str(), 7680, &w) || !ParseCount(cross + 1, 4320, &h)) return false;
    // Both sides must be at least 16 and even: "1440x1080" passes, "641x480" fails.
    if (w < 16 || h < 16 || w % 2 || h % 2) return false;
    *size = offline::FrameSize{static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// K/N with 1 <= K <= N.
bool ParsePart(const char* text, CaptureOptions::Part* part) {
    // "3/8" gives part 3 of 8. "0/4", "5/4" and "3/8x" fail, and both numbers are capped at
    // MostJobs.
    const char* slash = std::strchr(text, '/');
    if (!slash) return false;
    const std::string number(text, slash);
    std::uint64_t k = 0, n = 0;
    if (!ParseCount(number.c_str(), MostJobs, &k) || !ParseCount(slash + 1, MostJobs, &n) || k < 1 || k > n)
        return false;
    *part = CaptureOptions::Part{static_cast<unsigned>(k), static_cast<unsigned>(n)};
    return true;
}

}  // namespace

// Stops at the first error, printing it to stderr with exitNow set to UsageCode. --help and
// --version set exitNow to 0 and stop at once. A repeated option overrides the earlier one, and
// rules between options are checked only after the loop.
ParsedOptions ParseCaptureOptions(int argc, char** argv) {
    ParsedOptions parsed;
    CaptureOptions& options = parsed.options;
    // Set before the loop so that --ticks can override it.
    options.startTicks = offline::DefaultStartTicks;
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "muzu-capture: %s\nTry 'muzu-capture --help'.\n", message.c_str());
        parsed.exitNow = UsageCode;
        return parsed;
    };
    std::vector<std::string> rendering;  // the options that say how to render, which a join does not take
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Only the option's name is recorded, never its value. A join rejects any recorded name
        // after the loop.
        if (option != "--out" && option != "--no-video" && option != "--join") rendering.push_back(option);
        const bool takesValue = option == "--out" || option == "--answer" || option == "--from" ||
                                option == "--to" || option == "--every" || option == "--ticks" ||
                                option == "--player" || option == "--size" || option == "--jobs" ||
                                option == "--part";
        const char* value = nullptr;
        // The next argument is taken as the value even if it begins with "--", so "--out --no-png"
        // names a folder "--no-png".
        if (takesValue) {
            if (i + 1 >= argc) return fail(option + " needs a value");
            value = argv[++i];
        }
        std::uint64_t number = 0;
        if (option == "--help" || option == "-h") {
            std::fputs(Usage, stdout);
            parsed.exitNow = 0;
            return parsed;
        } else if (option == "--version") {
            std::printf("muzu-capture %s\n", MUZU_VERSION);
            parsed.exitNow = 0;
            return parsed;
        } else if (option == "--out") {
            // An empty --out value is refused here, since the folder would be empty text.
            if (!*value) return fail("--out needs a folder");
            options.outDir = value;
        } else if (option == "--answer") {
            if (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0)
                return fail("--answer takes yes or no");
            options.answerYes = std::strcmp(value, "yes") == 0;
        } else if (option == "--from" || option == "--to" || option == "--every") {
            // The three options share one parser, bounded to half the 64-bit range.
            if (!ParseCount(value, UINT64_MAX / 2, &number)) return fail(option + " takes a whole number");
            if (option == "--from") options.fromFrame = number;
            if (option == "--to") options.toFrame = number;
            if (option == "--every") {
                // Zero is refused because every is a modulus in WritesPicture and the joining
                // code.
                if (number == 0) return fail("--every takes a number from 1");
                options.every = number;
            }
        } else if (option == "--ticks") {
            // The value must fit the 32-bit DWORD the backend starts its millisecond count from.
            if (!ParseCount(value, UINT32_MAX, &number))
                return fail("--ticks takes milliseconds from 0 to 4294967295");
            options.startTicks = static_cast<DWORD>(number);
        } else if (option == "--player") {
            if (std::strcmp(value, "own") != 0 && std::strcmp(value, "openmpt") != 0)
                return fail("--player takes openmpt or own");
            options.ownPlayer = std::strcmp(value, "own") == 0;
        } else if (option == "--size") {
            offline::FrameSize size{};
            if (!ParseFrameSize(value, &size))
                return fail("--size takes WIDTHxHEIGHT in pixels, even numbers from 16x16 to 7680x4320 (for example "
                            "1440x1080)");
            options.frameSize = size;
        } else if (option == "--jobs") {
            // Zero passes here and is stored as it is.
            if (!ParseCount(value, MostJobs, &number)) return fail("--jobs takes a number from 0 to 1000");
            options.jobs = static_cast<unsigned>(number);
        } else if (option == "--part") {
            CaptureOptions::Part part{};
            if (!ParsePart(value, &part)) return fail("--part takes K/N, part K of N, 1 <= K <= N <= 1000");
            options.part = part;
        } else if (option == "--join") {
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) options.joinDirs.push_back(argv[++i]);
            // The loop above took each following argument up to the first one starting with "--",
            // so a folder whose name starts that way cannot be given. At least one folder is
            // required.
            if (options.joinDirs.empty()) return fail("--join needs the parts' folders");
        } else if (option == "--no-png") {
            options.writePng = false;
        } else if (option == "--no-video") {
            options.writeVideo = false;
        } else {
            return fail("unknown option " + option);
        }
    }
    // Checked after the loop, so "--to 5 --from 10" fails in either order.
    if (options.toFrame && *options.toFrame < options.fromFrame) return fail("--to is before --from");
    // --part together with any --jobs value other than 1 is refused.
    if (options.part && options.jobs != 1) return fail("--part renders one part; it takes no --jobs");
    // The parts carry how they were rendered; a join renders nothing.
    if (!options.joinDirs.empty() && !rendering.empty())
        return fail("--join takes only --out and --no-video, not " + rendering.front());
    return parsed;
}

// Both ends are inclusive, and without --to the range runs on with no end.
bool InRange(const CaptureOptions& options, std::uint64_t index) {
    return index >= options.fromFrame && (!options.toFrame || index <= *options.toFrame);
}

// Pictures are counted from --from: --from 10 --every 4 writes frames 10, 14, 18 and so on.
bool WritesPicture(const CaptureOptions& options, std::uint64_t index) {
    return options.writePng && InRange(options, index) && (index - options.fromFrame) % options.every == 0;
}
