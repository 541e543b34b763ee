// Reads the parts' records, checks them against each other and against their files, then places the pictures, the
// last part's sound (the whole run's: every part runs the show from its start) and the videos joined by ffmpeg's
// concat demuxer.
#include "tools/capture/join.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/show_timing.h"
#include "tools/capture/exit_codes.h"
#include "tools/capture/output_folder.h"
#include "tools/capture/parts.h"
#include "tools/capture/video_encoder.h"

namespace fs = std::filesystem;

namespace {

// A part's folder with the record read from it. Check and ConcatList keep pointers into the vector
// JoinParts builds, so those pointers are taken only while that vector no longer grows or moves.
struct Part {
    std::string dir;
    PartRecord record;
};

// Zero-pads to five digits, as in the frame file names: 12 becomes "00012". Larger indexes keep
// all their digits, and 24 chars hold any 64-bit value.
std::string Frame(std::uint64_t index) {
    char text[24];
    std::snprintf(text, sizeof text, "%05llu", static_cast<unsigned long long>(index));
    return text;
}

// Without a last frame the span runs to the show's end. Equal ends give the singular "frame
// 00007"; otherwise the form is "frames 00003 to 00009".
std::string Frames(std::uint64_t first, std::optional<std::uint64_t> last) {
    if (!last) return "frames " + Frame(first) + " to the show's end";
    return first == *last ? "frame " + Frame(first) : "frames " + Frame(first) + " to " + Frame(*last);
}

// Only a regular file counts. A folder, or a path stat cannot reach, is treated as absent.
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The frames of the range from..to whose pictures are missing from dir, as runs: "frames 00012 to 00020, frame 00031".
std::string MissingPictures(const Part& part, std::uint64_t to) {
    // Only frames on the every-step counted from the capture's from are looked at. A run is broken
    // only by a present picture, so with every 3 a run "frames 00012 to 00018" means 12, 15 and 18
    // are missing.
    const PartRecord& r = part.record;
    std::string runs;
    int listed = 0;
    bool inRun = false;
    std::uint64_t runStart = 0, runEnd = 0;
    // Closes the open run, if any. Every run is counted, but only the first five are written into
    // the text.
    const auto endRun = [&] {
        if (!inRun) return;
        if (listed++ < 5) runs += (runs.empty() ? "" : ", ") + Frames(runStart, runEnd);
        inRun = false;
    };
    for (std::uint64_t index = r.range.from; index <= to; ++index) {
        if ((index - r.from) % r.every != 0) continue;
        if (Exists(FramePath(part.dir, index))) {
            endRun();
            continue;
        }
        if (!inRun) runStart = index;
        inRun = true;
        runEnd = index;
    }
    endRun();
    // With eight runs, five are listed and " and 3 more runs" follows.
    if (listed > 5) runs += " and " + std::to_string(listed - 5) + " more runs";
    return runs;
}

// Why the parts differ, naming the first two folders that do; empty when they are of one capture.
std::string Difference(const Part& a, const Part& b) {
    // Fields are compared in a fixed order, and only the first kind of difference found is
    // reported. The remaining options are reported together as one group.
    const PartRecord &x = a.record, &y = b.record;
    std::string what;
    if (x.count != y.count)
        what = "the number of parts (" + std::to_string(x.count) + ", " + std::to_string(y.count) + ")";
    else if (x.show != y.show)
        what = "the show's files (the song, the font or the pictures)";
    else if (x.size != y.size)
        what = "size (" + x.size + ", " + y.size + ")";
    else if (x.player != y.player)
        what = "player (" + x.player + ", " + y.player + ")";
    else if (x.answer != y.answer || x.ticks != y.ticks || x.every != y.every || x.from != y.from || x.to != y.to ||
             x.pictures != y.pictures || x.video != y.video)
        what = "options (--answer, --ticks, --from, --to, --every, --no-png or --no-video)";
    // The part's own number and frame range are not compared, since parts of one capture differ
    // there.
    if (what.empty()) return "";
    return "the parts are not of one capture: " + a.dir + " and " + b.dir + " differ in " + what;
}

// Every part present once, of one capture, following on from the one before, complete.
std::string Check(const std::vector<Part>& parts, const std::vector<std::string>& unfinished, bool withVideo) {
    // Each part is compared with the first, so a mismatch is always reported against the first
    // folder. byNumber is indexed 1..count with slot 0 unused; JoinParts passes only records
    // numbered 1..count, so indexing stays in bounds.
    const unsigned count = parts.front().record.count;
    std::vector<const Part*> byNumber(count + 1, nullptr);
    for (const Part& part : parts) {
        if (const std::string differ = Difference(parts.front(), part); !differ.empty()) return differ;
        const unsigned number = part.record.number;
        // A part number seen twice names both folders.
        if (byNumber[number]) return "part " + std::to_string(number) + " is given twice: " + byNumber[number]->dir +
                                     " and " + part.dir;
        byNumber[number] = &part;
    }
    std::string missing;
    for (unsigned k = 1; k <= count; ++k) {
        if (byNumber[k]) continue;
        // The missing part's frames lie between its neighbours'.
        const PartRecord& any = parts.front().record;
        // A missing part's span is inferred from its neighbours. It starts one after part k-1's
        // end, or at the capture's from when k is 1 or k-1 is open-ended. It ends one before part
        // k+1's start, or at the capture's to.
        const std::uint64_t from = k > 1 && byNumber[k - 1] && byNumber[k - 1]->record.range.to
                                       ? *byNumber[k - 1]->record.range.to + 1
                                       : any.from;
        std::optional<std::uint64_t> to = any.to;
        // Example: part 2 ends at 999 and part 4 starts at 2000, so a missing part 3 is reported
        // as frames 01000 to 01999. When part k-1 is also missing, no bounds can be given and the
        // message says "its frames".
        if (k < count && byNumber[k + 1]) to = byNumber[k + 1]->record.range.from - 1;
        missing += "\n  part " + std::to_string(k) + " of " + std::to_string(count) + " is missing: " +
                   (k > 1 && !byNumber[k - 1] ? "its frames" : Frames(from, to)) + " are missing";
    }
    // Folders whose records could not be read are listed after the missing parts, since one of
    // them may be a missing part.
    if (!missing.empty()) {
        std::string text = "the parts are not complete:" + missing;
        for (const std::string& reason : unfinished) text += "\n  " + reason;
        return text;
    }
    // Reached only when every slot 1..count is filled, so byNumber[k] is non-null here.
    for (unsigned k = 1; k <= count; ++k) {
        const Part& part = *byNumber[k];
        const PartRecord& r = part.record;
        const std::string name = "part " + std::to_string(k) + " of " + std::to_string(count) + " (" + part.dir + ")";
        // Parts must abut. If part 1 ends at 499, part 2 must start at 500, and only the last part
        // may lack an end.
        if (k > 1 && (!byNumber[k - 1]->record.range.to || r.range.from != *byNumber[k - 1]->record.range.to + 1))
            return name + " does not follow on from part " + std::to_string(k - 1);
        // A part with an end is whole only if it stopped for --to ("to") exactly at that frame. An
        // open-ended part is whole only if it ran to the show's end ("show").
        const bool whole = r.range.to ? r.ended == "to" && r.last == r.range.to : r.ended == "show";
        if (!whole) {
            // The first missing frame follows the last frame drawn, or is the range's start when
            // no frame in range was drawn.
            const std::uint64_t firstMissing = r.last && *r.last >= r.range.from ? *r.last + 1 : r.range.from;
            return name + " stopped before its end (" + (r.last ? "after frame " + Frame(*r.last) : "before any frame") +
                   "): " + Frames(firstMissing, r.range.to) + " are missing";
        }
        // Pictures are looked for up to the part's last frame, which for a whole part with an end
        // is its range's end.
        if (r.pictures) {
            const std::string pictures = MissingPictures(part, *r.last);
            if (!pictures.empty()) return name + " lacks its pictures of " + pictures;
        }
        // A part's video is required only when the join wants video and that part was rendered
        // with one.
        if (withVideo && r.video && !Exists(part.dir + "/show.mp4")) return name + " has no show.mp4";
    }
    // Only the last part's sound is used, so only its audio.wav is required.
    if (!Exists(byNumber[count]->dir + "/audio.wav")) return "part " + std::to_string(count) + " has no audio.wav";
    return "";
}

// Moves the file, or copies it when asked or when it lies on another file system. False, with the reason, on failure.
bool Place(const std::string& from, const std::string& to, bool move, std::string* error) {
    // A failed rename for any reason, such as crossing file systems, falls through to a copy.
    // After a copy the source stays in place, and an existing target is overwritten.
    std::error_code failure;
    if (move && std::rename(from.c_str(), to.c_str()) == 0) return true;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, failure);
    if (failure) *error = "cannot copy " + from + " to " + to + ": " + failure.message();
    return !failure;
}

// The concat demuxer's list of the parts' videos; a quote in a name is closed, escaped and reopened.
std::string ConcatList(const std::vector<const Part*>& parts) {
    // Each path is made absolute, so it does not depend on where the list lies. Inside single
    // quotes, a quote becomes '\'' so that a'b is written as 'a'\''b'.
    std::string list = "ffconcat version 1.0\n";
    for (const Part* part : parts) {
        std::string path = fs::absolute(part->dir + "/show.mp4").string(), quoted;
        for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        list += "file '" + quoted + "'\n";
    }
    return list;
}

}  // namespace

// The refusal code stands until all checks pass; any write failure after that reports
// OutputFailedCode.
bool JoinParts(const std::vector<std::string>& dirs, const std::string& staging, bool move, bool withVideo,
               JoinedCapture* joined, std::string* error, int* code) {
    *code = JoinRefusedCode;
    std::vector<Part> parts;
    std::vector<std::string> unfinished;
    for (const std::string& dir : dirs) {
        Part part{dir, {}};
        std::string reason;
        // A folder whose record cannot be read, or whose number lies outside 1..count, is set
        // aside with its reason instead of being dropped.
        if (ReadPartRecord(dir, &part.record, &reason) && part.record.number >= 1 &&
            part.record.number <= part.record.count)
            parts.push_back(part);
        else
            unfinished.push_back(reason.empty() ? dir + " holds a damaged part record" : reason);
    }
    // With no readable part at all, the first set-aside folder's reason becomes the error.
    if (parts.empty()) {
        *error = unfinished.front();
        return false;
    }
    *error = Check(parts, unfinished, withVideo);
    // Even readable parts that make a whole are refused while some other given folder could not be
    // read.
    if (error->empty() && !unfinished.empty()) *error = unfinished.front();
    if (!error->empty()) return false;

    *code = OutputFailedCode;
    // Sorting by number makes front() part 1 and back() part count, which the sound and the concat
    // order rely on.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.record.number < b.record.number; });
    const PartRecord& first = parts.front().record;
    const PartRecord& last = parts.back().record;
    *joined = JoinedCapture{};
    joined->parts = static_cast<unsigned>(parts.size());
    // Frame indexes count from 0, so a last frame of 2999 gives 3000 frames presented.
    joined->framesPresented = *last.last + 1;
    joined->endedAtShowEnd = last.ended == "show";
    for (const Part& part : parts) {
        if (!part.record.pictures) continue;
        // Each part places the pictures from its range start to its last frame that fall on the
        // capture's every-step. firstPicture keeps the first one placed, and lastPicture the
        // latest.
        for (std::uint64_t index = part.record.range.from; index <= *part.record.last; ++index) {
            if ((index - first.from) % first.every != 0) continue;
            if (!Place(FramePath(part.dir, index), FramePath(staging, index), move, error)) return false;
            if (joined->pictures++ == 0) joined->firstPicture = index;
            joined->lastPicture = index;
        }
    }
    const std::string wav = staging + "/audio.wav";
    // Every part runs the show from its start, so the last part's sound covers the whole run.
    if (!Place(parts.back().dir + "/audio.wav", wav, move, error)) return false;
    std::error_code failure;
    joined->soundFrames = (fs::file_size(wav, failure) - 44) / 4;
    if (withVideo && first.video) {
        std::vector<const Part*> inOrder;
        for (const Part& part : parts) inOrder.push_back(&part);
        const std::string list = staging + "/.parts.ffconcat";
        std::ofstream(list) << ConcatList(inOrder);
        // The parts' lossless pictures, one after another, encoded once as a single capture encodes its frames.
        // The demuxer starts each file at its earliest stream, the sound's encoder delay before the pictures: the
        // pictures are moved back to start at 0, as a single capture's do.
        std::vector<std::string> coding = {"-vf", "setpts=PTS-STARTPTS"};
        for (const std::string& option : H264Coding(false)) coding.push_back(option);
        // Passes the concat list as input, the sound, the range's first frame and the count of
        // frames from it to the last presented. For example, from 100 with 3000 frames presented
        // gives 2900.
        const std::string made = AddSound({"-f", "concat", "-safe", "0", "-i", list}, wav, first.range.from,
                                          joined->framesPresented - first.range.from, staging + "/show.mp4", coding);
        // The list is removed whether or not ffmpeg succeeded.
        fs::remove(list, failure);
        if (!made.empty()) {
            *error = "ffmpeg could not join the parts' videos: " + made;
            return false;
        }
        joined->video = true;
    }
    return true;
}

void PrintJoinedSummary(const JoinedCapture& joined, const std::string& outDir,
                        std::chrono::steady_clock::time_point started) {
    // The rate is show seconds divided by wall seconds, so 60 s of show in 20 s prints 3.0x. A
    // zero wall time prints 0.0 instead of dividing.
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double showSeconds = static_cast<double>(joined.framesPresented) * FramePeriodMs / 1000.0;
    std::printf("muzu-capture: %llu frames (%.2f s of show) in %.2f s, %.1fx real time, from %u parts\n",
                static_cast<unsigned long long>(joined.framesPresented), showSeconds, wallSeconds,
                wallSeconds > 0 ? showSeconds / wallSeconds : 0.0, joined.parts);
    if (joined.pictures)
        std::printf("  %llu pictures: %s ... %s\n", static_cast<unsigned long long>(joined.pictures),
                    FramePath(outDir, joined.firstPicture).c_str(), FramePath(outDir, joined.lastPicture).c_str());
    std::printf("  sound: %s/audio.wav (%llu stereo frames at %d Hz)\n", outDir.c_str(),
                static_cast<unsigned long long>(joined.soundFrames), SoundMixRate);
    if (joined.video) std::printf("  video: %s/show.mp4\n", outDir.c_str());
    std::fflush(stdout);
}
