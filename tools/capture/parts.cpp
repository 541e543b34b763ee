// Splits the range at pictures --every writes, writes and reads the parts' records, and fingerprints the show.
#include "tools/capture/parts.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "assets/asset_files.h"
#include "platform/host_files.h"
#include "platform/module_player.h"
#include "platform/whole_file.h"

namespace {

// The song's timing can put the show's end a frame or two late; the parts end this far before it, and the last
// part, which runs to the show's end, renders the rest.
constexpr std::uint64_t EndMarginFrames = 50;

std::string Number(std::optional<std::uint64_t> value) { return value ? std::to_string(*value) : "end"; }

// Reads either "end", which empties *value, or an unsigned decimal; this is the inverse of Number,
// so an open bound survives a record's round trip.
bool ParseNumber(const std::string& text, std::optional<std::uint64_t>* value) {
    if (text == "end") {
        value->reset();
        return true;
    }
    std::uint64_t parsed = 0;
    // A key absent from the record reaches here as an empty string, because fields[...] inserts
    // one, so a missing number fails instead of reading as zero.
    if (text.empty() || std::sscanf(text.c_str(), "%" SCNu64, &parsed) != 1) return false;
    *value = parsed;
    return true;
}

// FNV-1a over the bytes.
void Mix(std::uint64_t* hash, const unsigned char* bytes, std::size_t size) {
    // Each byte is xored in, then the hash is multiplied by the 64-bit FNV prime; unsigned
    // overflow wraps, as the hash expects.
    for (std::size_t i = 0; i < size; ++i) *hash = (*hash ^ bytes[i]) * 0x100000001b3ull;
}

}  // namespace

// Expects 1 <= number <= count. The frames from fromFrame up to end are counted in pictures, and
// each part starts on a picture boundary, so the parts write exactly the pictures one capture
// would.
std::optional<PartRange> PlanPart(const CaptureOptions& options, unsigned number, unsigned count,
                                  std::optional<std::uint64_t> showFrames, std::string* error) {
    std::optional<std::uint64_t> end;  // one past the last frame the parts before the last split among them
    if (options.toFrame)
        end = *options.toFrame + 1;
    else if (showFrames)
        end = *showFrames > EndMarginFrames ? *showFrames - EndMarginFrames : 0;
    if (!end) {
        *error = "the song's timing does not say where the show ends, so the frames cannot be split into parts: give --to";
        return std::nullopt;
    }
    // Rounds up, since the frame at fromFrame is always a picture. For example, from 0, every 3
    // and --to 99 give end 100 and (100 + 2) / 3 = 34 pictures.
    const std::uint64_t pictures = *end > options.fromFrame ? (*end - options.fromFrame + options.every - 1) / options.every : 0;
    // With fewer pictures than parts, some part would get no picture at all.
    if (pictures < count) {
        *error = "the range has " + std::to_string(pictures) + " pictures' worth of frames, too few for " +
                 std::to_string(count) + " parts";
        return std::nullopt;
    }
    // Multiplying before dividing spreads the remainder. With 34 pictures in 3 parts, the starts
    // are pictures 0, 11 and 22, which are frames 0, 33 and 66.
    const auto boundary = [&](unsigned k) { return options.fromFrame + pictures * k / count * options.every; };
    // The last part keeps options.toFrame, so without --to it runs past end to the show's own end
    // and covers the margin. In the example, part 2 ends at boundary(2) - 1 = 65.
    PartRange range{boundary(number - 1), options.toFrame};
    if (number < count) range.to = boundary(number) - 1;
    return range;
}

// A heading, then one "key value" line per field, in the form ReadPartRecord parses; an open bound
// is written as "end" and a missing last frame as "none".
std::string FormatPartRecord(const PartRecord& r) {
    std::ostringstream text;
    text << "muzu-capture part " << r.number << "/" << r.count << "\n"
         << "show " << r.show << "\nplayer " << r.player << "\nsize " << r.size << "\nanswer " << r.answer << "\n"
         << "ticks " << r.ticks << "\nevery " << r.every << "\nfrom " << r.from << "\nto " << Number(r.to) << "\n"
         << "part-from " << r.range.from << "\npart-to " << Number(r.range.to) << "\n"
         << "pictures " << (r.pictures ? "yes" : "no") << "\nvideo " << (r.video ? "yes" : "no") << "\n"
         << "last " << (r.last ? std::to_string(*r.last) : "none") << "\nended " << r.ended << "\n";
    return text.str();
}

bool ReadPartRecord(const std::string& dir, PartRecord* r, std::string* error) {
    std::ifstream file(dir + "/" + PartRecordName);
    std::string heading;
    // Without a heading naming number/count, the folder is taken as holding no finished part.
    if (!file || !std::getline(file, heading) ||
        std::sscanf(heading.c_str(), "muzu-capture part %u/%u", &r->number, &r->count) != 2) {
        *error = dir + " holds no finished part (no " + PartRecordName + "): the part did not end, or this is not a part";
        return false;
    }
    std::map<std::string, std::string> fields;
    // Each line splits at its first space; a line with no space is dropped, and a repeated key
    // keeps its last value.
    for (std::string line; std::getline(file, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) fields[line.substr(0, space)] = line.substr(space + 1);
    }
    std::optional<std::uint64_t> ticks, every, from, partFrom;
    // ticks, every, from and part-from must be numbers, not "end"; to and part-to may be either;
    // last is "none" or a number.
    const bool read = ParseNumber(fields["ticks"], &ticks) && ticks && ParseNumber(fields["every"], &every) &&
                      every && ParseNumber(fields["from"], &from) && from && ParseNumber(fields["to"], &r->to) &&
                      ParseNumber(fields["part-from"], &partFrom) && partFrom &&
                      ParseNumber(fields["part-to"], &r->range.to) &&
                      (fields["last"] == "none" || ParseNumber(fields["last"], &r->last));
    if (!read) {
        *error = dir + "/" + PartRecordName + " cannot be read: it is damaged";
        return false;
    }
    r->ticks = *ticks;
    r->every = *every;
    r->from = *from;
    r->range.from = *partFrom;
    // The text fields and yes/no flags are not checked: a missing one reads as empty, or as no.
    r->show = fields["show"];
    r->player = fields["player"];
    r->size = fields["size"];
    r->answer = fields["answer"];
    r->pictures = fields["pictures"] == "yes";
    r->video = fields["video"] == "yes";
    r->ended = fields["ended"];
    return true;
}

// Each name is hashed with its terminating NUL, marking where the name ends, and then the file's
// bytes. A file that cannot be read adds only its name, so its absence still changes the hash.
std::string ShowFingerprint() {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::vector<const char*> files = {"plonkk.xm", FontFile.path};
    for (const AssetFile& picture : PictureFiles) files.push_back(picture.path);
    for (const char* name : files) {
        Mix(&hash, reinterpret_cast<const unsigned char*>(name), std::strlen(name) + 1);
        const WholeFile file = ReadRegularFile(HostPath(name), MaxSongBytes);
        if (file.fault == FileNoFault) Mix(&hash, file.bytes.data(), file.bytes.size());
    }
    // Sixteen hex digits plus the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}
