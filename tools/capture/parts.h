// A capture split into parts: the frames each part renders, and the record a finished part leaves for --join.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/capture/options.h"

struct PartRange {
    std::uint64_t from;
    std::optional<std::uint64_t> to;  // none: to the show's end
};

// The frames of part `number` of `count` of the range the options ask for. showFrames: how many frames the whole
// show presents, as its song's timing says, when known. The parts start on pictures --every writes, so each writes
// the pictures a single capture would. None, with the reason in *error, when the range cannot be split so.
std::optional<PartRange> PlanPart(const CaptureOptions& options, unsigned number, unsigned count,
                                  std::optional<std::uint64_t> showFrames, std::string* error);

// What a finished part was asked for and how it ended, written into its folder as PartRecordName.
struct PartRecord {
    unsigned number = 0, count = 0;
    std::string show;  // a fingerprint of the song, the font and the pictures
    std::string player, size, answer;
    std::uint64_t ticks = 0, every = 1, from = 0;
    std::optional<std::uint64_t> to;  // the whole capture's --to
    PartRange range{0, std::nullopt};
    bool pictures = true, video = true;
    std::optional<std::uint64_t> last;  // the last frame the show presented
    std::string ended;  // "to" (after the range), "show" (the song reached the show's end), or "closed"
};

constexpr const char* PartRecordName = "muzu-part.txt";

std::string FormatPartRecord(const PartRecord& record);
// Reads dir's record; false, with the reason in *error, when there is none or it cannot be read.
bool ReadPartRecord(const std::string& dir, PartRecord* record, std::string* error);

// A fingerprint of the show's files as the show would read them now: the same for the same files.
std::string ShowFingerprint();
