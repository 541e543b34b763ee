// Reads an XM file from memory into a Module, checking every count, offset and length against the data.
#include "player/xm_module.h"

#include <algorithm>
#include <cstring>

namespace player {
namespace {

constexpr int MaxChannels = 127;     // as many as libopenmpt plays; more it refuses
constexpr int MaxOrders = 256;
constexpr int NamedPatterns = 256;   // an order is one byte: patterns past these are read past, never kept
constexpr int MaxInstruments = 254;  // libopenmpt keeps a 255th but never plays it; later ones are not read
constexpr int MaxSamplesPerInstrument = 32;  // more are read past, as the reference player does, and not kept
constexpr std::size_t SampleHeaderSize = 40;
constexpr std::uint8_t AdpcmMark = 0xAD;  // in a sample header's reserved byte
constexpr std::size_t AdpcmTableSize = 16;

// A place in the file. Sums of the file's 32-bit sizes never wrap in it, also where size_t has 32 bits (the page's
// build): a size past the end is then seen as past the end.
using Offset = std::uint64_t;

// Where the module header's fields start in the file; 16-bit fields unless said otherwise.
namespace header {
constexpr Offset Id = 0;                   // "Extended Module: "
constexpr std::size_t IdLength = 17;
constexpr Offset SongName = 17;            // 20 bytes
constexpr Offset TrackerName = 38;         // 20 bytes
constexpr std::size_t NameLength = 20;
constexpr Offset Version = 58;
constexpr Offset Size = 60;                // 32 bits, counted from this field
constexpr Offset SongLength = 64;
constexpr Offset Restart = 66;
constexpr Offset Channels = 68;
constexpr Offset Patterns = 70;
constexpr Offset Instruments = 72;
constexpr Offset Flags = 74;               // bit 0: linear periods
constexpr Offset Speed = 76;
constexpr Offset Bpm = 78;
constexpr Offset Orders = 80;              // one byte per order
}  // namespace header

// Where an instrument header's fields start, from the header's first byte (its 32-bit size).
namespace instrument_header {
constexpr int SampleCount = 27;            // 16 bits
constexpr int SampleCountEnd = 29;         // the fields every header holds
constexpr int NoteToSample = 33;           // 96 bytes
constexpr int VolumePoints = 129;          // 12 points of a 16-bit tick and a 16-bit value
constexpr int PanningPoints = 177;
constexpr int VolumePointCount = 225;
constexpr int PanningPointCount = 226;
constexpr int VolumeSustain = 227;
constexpr int VolumeLoop = 228;            // start, then end
constexpr int PanningSustain = 230;
constexpr int PanningLoop = 231;
constexpr int VolumeFlags = 233;           // bit 0: on, 1: sustain, 2: loop
constexpr int PanningFlags = 234;
constexpr int VibratoType = 235;
constexpr int VibratoSweep = 236;
constexpr int VibratoDepth = 237;
constexpr int VibratoRate = 238;
constexpr int Fadeout = 239;               // 16 bits
constexpr std::size_t Size = 263;          // the fields the player reads, up to the reserved bytes' end
}  // namespace instrument_header

// Where a sample header's fields start, from its first byte.
namespace sample_header {
constexpr Offset Length = 0;               // 32 bits each: length, loop start, loop length in bytes
constexpr Offset LoopStart = 4;
constexpr Offset LoopLength = 8;
constexpr Offset Volume = 12;
constexpr Offset Finetune = 13;            // signed
constexpr Offset Type = 14;                // bits 0-1: loop, 4: 16-bit, 5: stereo
constexpr Offset Panning = 15;
constexpr Offset RelativeNote = 16;        // signed
constexpr Offset Reserved = 17;
}  // namespace sample_header

// Where a pattern header's fields start, from its first byte (its 32-bit length).
namespace pattern_header {
constexpr Offset Rows = 5;                 // 16 bits; one byte, less one, in version 1.02
// The packed data's 16-bit size is the header's last field.
constexpr std::size_t Fields = 9;
constexpr std::size_t FieldsVersion102 = 8;
}  // namespace pattern_header

// A bounds-checked view of the file: reads past the end give zeros and say so.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    Offset Size() const { return size; }
    bool Has(Offset offset, Offset count) const { return offset <= size && count <= size - offset; }
    std::uint8_t U8(Offset offset) const { return offset < size ? data[offset] : 0; }
    std::uint16_t U16(Offset offset) const { return static_cast<std::uint16_t>(U8(offset) | U8(offset + 1) << 8); }
    std::uint32_t U32(Offset offset) const {
        return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2)) << 16;
    }
    const std::uint8_t* At(Offset offset) const { return data + offset; }  // offset <= Size()

private:
    const std::uint8_t* data;
    Offset size;
};

std::string Text(const Reader& file, Offset offset, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && file.Has(offset + i, 1); ++i) text += static_cast<char>(file.U8(offset + i));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Decodes the packed cells; a pattern whose data runs short keeps empty cells from there on.
void DecodeCells(const std::uint8_t* packed, std::size_t size, Pattern& pattern) {
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? packed[at++] : 0; };
    for (Cell& cell : pattern.cells) {
        if (at >= size) break;
        const std::uint8_t first = next();
        if (first & 0x80) {
            if (first & 0x01) cell.note = next();
            if (first & 0x02) cell.instrument = next();
            if (first & 0x04) cell.volume = next();
            if (first & 0x08) cell.effect = static_cast<Effect>(next());
            if (first & 0x10) cell.param = next();
        } else {
            cell.note = first;
            cell.instrument = next();
            cell.volume = next();
            cell.effect = static_cast<Effect>(next());
            cell.param = next();
        }
        if (cell.note > 97) cell.note = 0;
    }
}

void ReadEnvelope(const std::uint8_t* fields, int pointsAt, int countAt, int sustainAt, int loopAt, int flagsAt,
                  Envelope& envelope) {
    const int flags = fields[flagsAt];
    const int count = std::min<int>(fields[countAt], 12);
    if (!(flags & 1) || count == 0) return;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* point = fields + pointsAt + 4 * i;
        const EnvelopePoint read{point[0] | point[1] << 8, std::min(point[2] | point[3] << 8, 64)};
        // Ticks must rise; a point that goes back ends the usable part of the envelope.
        if (!envelope.points.empty() && read.tick <= envelope.points.back().tick) break;
        envelope.points.push_back(read);
    }
    const int last = static_cast<int>(envelope.points.size()) - 1;
    envelope.sustainPoint = fields[sustainAt];
    envelope.sustain = (flags & 2) && envelope.sustainPoint <= last;
    envelope.loopStart = fields[loopAt];
    envelope.loopEnd = fields[loopAt + 1];
    envelope.loop = (flags & 4) && envelope.loopStart <= envelope.loopEnd && envelope.loopEnd <= last;
}

struct SampleHeader {
    std::uint32_t lengthBytes, loopStartBytes, loopLengthBytes;
    int volume, finetune, type, panning, relativeNote;
    int reserved;  // the original tracker stores the sample name's length here
    bool adpcm;  // 8-bit mono frames packed as 4-bit steps through a table of 16 deltas

    bool Stereo() const { return type & 0x20; }

    Offset DataBytes() const { return adpcm ? AdpcmTableSize + (Offset{lengthBytes} + 1) / 2 : lengthBytes; }
};

// The frame that follows the played part's last one, in each channel: the loop's start, the same frame where a
// ping-pong turns, or silence after an unlooped end.
template <typename Frame>
void SetEdgeFrame(std::vector<Frame>& frames, const Sample& sample, int channels) {
    for (int c = 0; c < channels; ++c) {
        Frame edge = 0;
        if (sample.loop == LoopType::Forward) edge = frames[static_cast<std::size_t>(sample.loopStart) * channels + c];
        if (sample.loop == LoopType::PingPong) edge = frames[static_cast<std::size_t>(sample.length - 1) * channels + c];
        frames[static_cast<std::size_t>(sample.length) * channels + c] = edge;
    }
}

// Decodes the played frames of delta-coded data in one width, with room for the edge frame. A stereo sample stores
// all its left values, then all its right values (`storedFrames` each), each channel's deltas starting from zero.
template <typename Frame>
std::vector<Frame> DecodeDeltas(const Reader& file, Offset offset, const Sample& sample, Offset storedFrames) {
    const int channels = sample.stereo ? 2 : 1;
    std::vector<Frame> frames((static_cast<std::size_t>(sample.length) + 1) * channels);
    for (int c = 0; c < channels; ++c) {
        const Offset start = offset + c * storedFrames * sizeof(Frame);
        Frame running = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(sample.length); ++i) {
            const auto delta = sizeof(Frame) == 2 ? file.U16(start + 2 * i) : file.U8(start + i);
            running = static_cast<Frame>(running + delta);
            frames[i * channels + c] = running;
        }
    }
    SetEdgeFrame(frames, sample, channels);
    return frames;
}

// Decodes the played frames of 4-bit steps, two to a byte, low half first, each choosing a delta from the table
// before them.
std::vector<std::int8_t> DecodeAdpcm(const Reader& file, Offset offset, const Sample& sample) {
    std::vector<std::int8_t> frames(static_cast<std::size_t>(sample.length) + 1);
    std::int8_t running = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(sample.length); ++i) {
        const int packed = file.U8(offset + AdpcmTableSize + i / 2);
        const int step = i % 2 ? packed >> 4 : packed & 15;
        running = static_cast<std::int8_t>(running + file.U8(offset + step));
        frames[i] = running;
    }
    SetEdgeFrame(frames, sample, 1);
    return frames;
}

// Decodes the sample's data (as much as the file holds) in its own width; frames after a loop's end never play and
// are not kept.
Sample MakeSample(const SampleHeader& header, const Reader& file, Offset offset) {
    Sample sample;
    sample.volume = std::min(header.volume, 64);
    sample.finetune = header.finetune;
    sample.panning = header.panning;
    sample.relativeNote = header.relativeNote;
    sample.stereo = header.Stereo();
    const bool sixteenBit = header.type & 0x10;
    const Offset available = file.Has(offset, 0) ? file.Size() - offset : 0;
    // Lengths and loop points count bytes of every channel; packed frames take half a byte each after the table.
    const std::uint32_t bytesPerFrame = (sixteenBit ? 2 : 1) * (sample.stereo ? 2 : 1);
    const Offset storedFrames = header.lengthBytes / bytesPerFrame;
    const Offset framesAvailable =
        header.adpcm ? 2 * (available > AdpcmTableSize ? available - AdpcmTableSize : 0) : available / bytesPerFrame;
    const int frames = static_cast<int>(std::min(storedFrames, framesAvailable));
    const int loopStart = static_cast<int>(std::min<std::uint32_t>(header.loopStartBytes / bytesPerFrame, frames));
    const int loopLength = static_cast<int>(
        std::min<std::uint32_t>(header.loopLengthBytes / bytesPerFrame, static_cast<std::uint32_t>(frames - loopStart)));
    const int loopType = loopLength == 0 ? 0 : header.type & 3;
    sample.loop = loopType == 0 ? LoopType::None : loopType == 2 ? LoopType::PingPong : LoopType::Forward;
    sample.loopStart = loopStart;
    sample.length = loopType == 0 ? frames : loopStart + loopLength;
    if (sixteenBit) sample.frames16 = DecodeDeltas<std::int16_t>(file, offset, sample, storedFrames);
    else if (header.adpcm) sample.frames8 = DecodeAdpcm(file, offset, sample);
    else sample.frames8 = DecodeDeltas<std::int8_t>(file, offset, sample, storedFrames);
    return sample;
}

// Reads one instrument's header and its sample headers starting at `offset`; returns the offset after them, or 0
// when the file ends before the instrument's header does. Fields a short header leaves out are zero: no samples.
Offset ReadInstrumentHeader(const Reader& file, Offset offset, Instrument& instrument,
                                 std::vector<SampleHeader>& headers) {
    if (!file.Has(offset, 4)) return 0;
    const std::uint32_t headerSize = file.U32(offset);
    if (!file.Has(offset, std::min<Offset>(headerSize, instrument_header::SampleCountEnd))) return 0;
    std::uint8_t fields[instrument_header::Size] = {};
    const auto copied = static_cast<std::size_t>(std::min<Offset>({headerSize, instrument_header::Size, file.Size() - offset}));
    std::memcpy(fields, file.At(offset), copied);
    namespace field = instrument_header;
    const int sampleCount = fields[field::SampleCount] | fields[field::SampleCount + 1] << 8;
    Offset at = offset + headerSize;
    if (!file.Has(offset, headerSize)) return file.Size();
    if (sampleCount == 0) return at;
    std::memcpy(instrument.noteToSample.data(), fields + field::NoteToSample, instrument.noteToSample.size());
    ReadEnvelope(fields, field::VolumePoints, field::VolumePointCount, field::VolumeSustain, field::VolumeLoop,
                 field::VolumeFlags, instrument.volumeEnvelope);
    ReadEnvelope(fields, field::PanningPoints, field::PanningPointCount, field::PanningSustain, field::PanningLoop,
                 field::PanningFlags, instrument.panningEnvelope);
    instrument.vibratoType = fields[field::VibratoType] & 3;
    instrument.vibratoSweep = fields[field::VibratoSweep];
    instrument.vibratoDepth = fields[field::VibratoDepth] & 15;
    instrument.vibratoRate = fields[field::VibratoRate] & 63;
    instrument.fadeout = fields[field::Fadeout] | fields[field::Fadeout + 1] << 8;

    for (int s = 0; s < sampleCount; ++s, at += SampleHeaderSize) {
        if (!file.Has(at, SampleHeaderSize)) break;
        namespace sample = sample_header;
        const int type = file.U8(at + sample::Type);
        const int reserved = file.U8(at + sample::Reserved);
        headers.push_back({file.U32(at + sample::Length), file.U32(at + sample::LoopStart),
                           file.U32(at + sample::LoopLength), file.U8(at + sample::Volume),
                           static_cast<std::int8_t>(file.U8(at + sample::Finetune)), type, file.U8(at + sample::Panning),
                           static_cast<std::int8_t>(file.U8(at + sample::RelativeNote)), reserved,
                           !(type & 0x30) && reserved == AdpcmMark});
    }
    return at;
}

// Reads the instrument's sample data, one sample after another, starting at `offset`; returns the offset after it.
Offset ReadSampleData(const Reader& file, Offset offset, const std::vector<SampleHeader>& headers,
                           Instrument& instrument) {
    for (const SampleHeader& header : headers) {
        if (static_cast<int>(instrument.samples.size()) < MaxSamplesPerInstrument)
            instrument.samples.push_back(MakeSample(header, file, offset));
        offset = file.Has(offset, header.DataBytes()) ? offset + header.DataBytes() : file.Size();
    }
    return offset;
}

}  // namespace

std::unique_ptr<Module> LoadModule(const std::uint8_t* data, std::size_t size, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Module> {
        if (error) *error = why;
        return nullptr;
    };
    const Reader file(data, data ? size : 0);
    if (!file.Has(0, header::Orders) || std::memcmp(file.At(header::Id), "Extended Module: ", header::IdLength) != 0)
        return fail("not an XM module");
    auto module = std::make_unique<Module>();
    module->name = Text(file, header::SongName, header::NameLength);
    module->tracker = Text(file, header::TrackerName, header::NameLength);
    // The original tracker pads its name and the song's with spaces: a NUL in the song's name tells another program
    // that borrowed the tracker's name, as libopenmpt tells them.
    const bool trackerNamed = std::memcmp(file.At(header::TrackerName), "FastTracker v2.00   ", header::NameLength) == 0;
    module->fromOriginalTracker = trackerNamed && std::memchr(file.At(header::SongName), 0, header::NameLength) == nullptr;
    const int version = file.U16(header::Version);
    // Before version 1.04 every instrument's header comes before the patterns and all sample data after them; 1.02
    // stores a pattern's row count in one byte, less one. Every version is read, the earlier ones as 1.03, as
    // libopenmpt reads them.
    const bool instrumentsFirst = version < 0x0104;
    const std::size_t patternFields = version == 0x0102 ? pattern_header::FieldsVersion102 : pattern_header::Fields;
    // A header size that cuts into the fields still has them read; the patterns start where the size says.
    const std::uint32_t headerSize = file.U32(header::Size);
    const int songLength = file.U16(header::SongLength);
    const int channels = file.U16(header::Channels);
    const int patternCount = file.U16(header::Patterns);
    const int instrumentCount = std::min<int>(file.U16(header::Instruments), MaxInstruments);
    if (channels == 0 || channels > MaxChannels)
        return fail(std::to_string(channels) + " channels (a song has 1 to " + std::to_string(MaxChannels) + ")");
    module->restart = file.U16(header::Restart);
    module->channels = channels;
    module->linearPeriods = file.U16(header::Flags) & 1;
    const int speed = file.U16(header::Speed), bpm = file.U16(header::Bpm);
    module->speed = speed == 0 ? 6 : std::min(speed, 31);
    module->bpm = bpm == 0 ? 125 : std::clamp(bpm, 32, 255);
    // The order table starts after the fields whatever the header's size says; a song without orders plays its
    // first pattern once, as libopenmpt plays it.
    for (int i = 0; i < std::min(songLength, MaxOrders); ++i) module->orders.push_back(file.U8(header::Orders + i));
    if (module->orders.empty()) module->orders.push_back(0);
    if (!file.Has(header::Orders, module->orders.size())) return fail("the order table is cut off");

    Offset at = header::Size + Offset{headerSize};
    if (!file.Has(at, 0)) return fail("the file ends inside the module header");
    module->instruments.resize(instrumentCount);
    std::vector<std::vector<SampleHeader>> sampleHeaders(instrumentCount);
    int instrumentsRead = 0;  // the file ends inside the next one's header: it and later instruments are silent
    auto readInstrumentHeader = [&](int i) {
        if (instrumentsRead < i) return;
        const Offset next = ReadInstrumentHeader(file, at, module->instruments[i], sampleHeaders[i]);
        if (next == 0) return;
        instrumentsRead = i + 1;
        at = next;
    };
    auto readSampleData = [&](int i) {
        if (i < instrumentsRead) at = ReadSampleData(file, at, sampleHeaders[i], module->instruments[i]);
    };
    if (instrumentsFirst)
        for (int i = 0; i < instrumentCount; ++i) readInstrumentHeader(i);
    for (int p = 0; p < patternCount; ++p) {
        // A pattern whose header the file ends inside stays empty, with 64 rows, as libopenmpt holds it. One past
        // those an order can name is only read past.
        const bool kept = p < NamedPatterns;
        Pattern pattern;
        if (kept) pattern.cells.resize(static_cast<std::size_t>(pattern.rows) * channels);
        // A header length shorter than its fields has them read all the same, and the packed cells start where
        // the length says, inside them.
        const std::uint32_t patternHeader = file.U32(at);
        const bool headerPresent = file.Has(at, patternFields);
        if (headerPresent && file.Has(at, patternHeader)) {
            const int rows = patternFields == pattern_header::FieldsVersion102 ? file.U8(at + pattern_header::Rows) + 1
                                                                         : file.U16(at + pattern_header::Rows);
            pattern.rows = rows == 0 ? 64 : std::min(rows, 256);
            const Offset packedSize = file.U16(at + patternFields - 2);
            at += patternHeader;
            const auto present = static_cast<std::size_t>(file.Has(at, packedSize) ? packedSize : file.Size() - at);
            if (kept) {
                pattern.cells.assign(static_cast<std::size_t>(pattern.rows) * channels, Cell{});
                DecodeCells(file.At(at), present, pattern);
            }
            at += present;
        } else {
            at = file.Size();
        }
        if (kept) module->patterns.push_back(std::move(pattern));
    }
    for (int i = 0; i < instrumentCount; ++i) {
        if (!instrumentsFirst) readInstrumentHeader(i);
        readSampleData(i);
    }
    auto holdsNameLength = [](const std::vector<SampleHeader>& headers) {
        return std::any_of(headers.begin(), headers.end(), [](const SampleHeader& header) { return header.reserved != 0; });
    };
    module->borrowedTrackerName = trackerNamed && !module->fromOriginalTracker &&
                                  std::none_of(sampleHeaders.begin(), sampleHeaders.end(), holdsNameLength);
    return module;
}

}  // namespace player
