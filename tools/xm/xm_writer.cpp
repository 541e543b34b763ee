// Serialises an xm::Module into XM 1.04 bytes, rejecting anything the players would read differently.
#include "tools/xm/xm_writer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace xm {
namespace {

// 60 bytes of ID, name, 0x1A, tracker name and version, then the 4-byte header size and eight
// 2-byte fields: 60 + 4 + 16 = 80.
constexpr std::size_t OrderTableOffset = 80;
constexpr std::uint32_t HeaderSize = 276;          // counted from offset 60: 20 bytes of fields + 256 orders
// WriteInstrument pads its header with zeros to exactly this length after the fadeout field.
constexpr std::uint32_t InstrumentHeaderSize = 263;  // with samples
// Size field 4, name 22, type 1 and sample count 2: the only fields written for an instrument
// without samples.
constexpr std::uint32_t EmptyInstrumentSize = 29;
// 4 + 4 + 4 + 1 + 1 + 1 + 1 + 1 + 1 + 22, the fields of WriteSampleHeader.
constexpr std::uint32_t SampleHeaderSize = 40;
constexpr std::uint8_t AdpcmMark = 0xAD;

// Every check failure throws invalid_argument prefixed "xm: ", so no caller receives partial
// bytes.
void Require(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument("xm: " + what);
}

class Bytes {
public:
    void U8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v)); }
    // Little-endian, low byte first: 0x0104 becomes 04 01.
    void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8 & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    // A fixed-width field: the text is copied, then zero-padded to width. Text that exactly fills
    // it gets no terminator, and longer text throws instead of being cut.
    void Text(const std::string& text, std::size_t width, const std::string& field) {
        Require(text.size() <= width, field + " \"" + text + "\" is longer than " + std::to_string(width) + " bytes");
        data.insert(data.end(), text.begin(), text.end());
        data.insert(data.end(), width - text.size(), 0);
    }
    void Zeros(std::size_t count) { data.insert(data.end(), count, 0); }
    std::vector<std::uint8_t> data;
};

void WriteHeader(Bytes& out, const Module& m) {
    Require(m.channels >= 2 && m.channels <= 127, "channel count must be 2..127");
    Require(m.speed >= 1 && m.speed <= 31, "speed must be 1..31");
    Require(m.bpm >= 32 && m.bpm <= 255, "BPM must be 32..255");
    Require(!m.orders.empty() && m.orders.size() <= 256, "song length must be 1..256 orders");
    // Restart must be an index into orders.
    Require(m.restart >= 0 && m.restart < static_cast<int>(m.orders.size()), "restart position must name an order");
    Require(m.patterns.size() <= 0xFFFF, "at most 65535 patterns");
    Require(m.instruments.size() <= 255, "at most 255 instruments");
    // Each order must index a stored pattern.
    for (std::size_t o = 0; o < m.orders.size(); ++o)
        Require(m.orders[o] < m.patterns.size(), "order " + std::to_string(o) + " names a pattern that is not stored");

    out.Text("Extended Module: ", 17, "ID");
    out.Text(m.name, 20, "module name");
    out.U8(0x1A);
    out.Text(m.tracker, 20, "tracker name");
    out.U16(0x0104);
    out.U32(HeaderSize);
    out.U16(static_cast<unsigned>(m.orders.size()));
    out.U16(static_cast<unsigned>(m.restart));
    out.U16(static_cast<unsigned>(m.channels));
    out.U16(static_cast<unsigned>(m.patterns.size()));  // a count, not the highest index
    out.U16(static_cast<unsigned>(m.instruments.size()));
    out.U16(m.linearPeriods ? 1 : 0);
    out.U16(static_cast<unsigned>(m.speed));
    out.U16(static_cast<unsigned>(m.bpm));
    for (std::uint8_t order : m.orders) out.U8(order);
    // Unused slots of the 256-entry table are zero.
    out.Zeros(256 - m.orders.size());
}

void PackCell(Bytes& out, const Cell& c) {
    // The original tracker's rule: a full cell is stored plainly, any other with a flag byte naming its fields.
    if (c.note && c.instrument && c.volume && c.effect) {
        for (unsigned v : {c.note, c.instrument, c.volume, c.effect, c.param}) out.U8(v);
        return;
    }
    const std::uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    unsigned flags = 0x80;
    for (int f = 0; f < 5; ++f)
        if (fields[f]) flags |= 1u << f;
    out.U8(flags);
    for (std::uint8_t field : fields)
        if (field) out.U8(field);
}

void WritePattern(Bytes& out, const Pattern& p, const Module& m, std::size_t index) {
    const std::string name = "pattern " + std::to_string(index);
    Require(p.rows >= 1 && p.rows <= 256, name + " must have 1..256 rows");
    Require(p.cells.size() == static_cast<std::size_t>(p.rows) * m.channels, name + " must hold rows x channels cells");
    Bytes packed;
    bool empty = true;
    for (const Cell& c : p.cells) {
        Require(c.note <= KeyOffNote, name + " has a note above key-off");
        Require(c.instrument <= m.instruments.size(), name + " names an instrument that is not stored");
        // Stays true only while every cell seen has all five fields zero.
        empty = empty && !(c.note || c.instrument || c.volume || c.effect || c.param);
        PackCell(packed, c);
    }
    // This replaces rows x channels bytes of 0x80.
    if (empty) packed.data.clear();  // size 0 stands for an empty pattern
    Require(packed.data.size() <= 0xFFFF, name + " packs to more than 65535 bytes");
    // Pattern header length 9 = 4 + 1 + 2 + 2: packing type 0, row count, packed size.
    out.U32(9);
    out.U8(0);
    out.U16(static_cast<unsigned>(p.rows));
    out.U16(static_cast<unsigned>(packed.data.size()));
    out.data.insert(out.data.end(), packed.data.begin(), packed.data.end());
}

void CheckEnvelope(const Envelope& e, const std::string& name) {
    Require(e.points.size() <= 12, name + " has more than 12 points");
    const int count = static_cast<int>(e.points.size());
    for (int i = 0; i < count; ++i) {
        Require(e.points[i].value <= 64, name + " has a value above 64");
        // Ticks must strictly increase. Equal ticks are rejected.
        Require(i == 0 || e.points[i].tick > e.points[i - 1].tick, name + " ticks must increase");
    }
    // A negative sustain means none and passes.
    Require(e.sustain < count, name + " sustain point is not a point");
    Require((e.loopStart < 0) == (e.loopEnd < 0), name + " loop needs both a start and an end");
    // With no loop both are -1, which passes these tests: -1 <= -1 and -1 < count.
    Require(e.loopStart <= e.loopEnd && e.loopEnd < count, name + " loop points are not points in order");
}

void WriteEnvelopePoints(Bytes& out, const Envelope& e) {
    for (const EnvelopePoint& p : e.points) out.U16(p.tick), out.U16(p.value);
    // Always 12 slots of 4 bytes, so the envelope block has a fixed size whatever the point count.
    out.Zeros(4 * (12 - e.points.size()));
}

unsigned EnvelopeFlags(const Envelope& e) {
    if (e.points.empty()) return 0;
    // Bit 0 turns the envelope on, bit 1 sustain, bit 2 loop. An envelope with no points stays off
    // even if it sets sustain.
    return 1u | (e.sustain >= 0 ? 2u : 0u) | (e.loopStart >= 0 ? 4u : 0u);
}

void CheckSample(const Sample& s, const std::string& name) {
    Require(s.volume <= 64, name + " volume must be 0..64");
    if (!s.sixteenBit)
        for (std::int16_t v : s.frames) Require(v >= -128 && v <= 127, name + " holds a value outside 8 bits");
    Require(!s.adpcm || (!s.sixteenBit && !s.stereo), name + " packs only 8-bit mono frames");
    Require(!s.stereo || s.frames.size() % 2 == 0, name + " is stereo with half a frame");
    if (s.loop != Loop::None) {
        Require(s.loopLength > 0, name + " loop is empty");
        // Loop points count frames. A stereo sample's vector holds two interleaved values per
        // frame, hence the halving. The 64-bit sum cannot overflow.
        Require(s.loopStart + static_cast<std::uint64_t>(s.loopLength) <= s.frames.size() / (s.stereo ? 2 : 1),
                name + " loop runs past the sample's end");
    }
}

void WriteSampleHeader(Bytes& out, const Sample& s, bool nameLength) {
    // Lengths and loop points count the bytes of every channel.
    const std::uint32_t bytesPerFrame = (s.sixteenBit ? 2 : 1) * (s.stereo ? 2 : 1);
    const bool looped = s.loop != Loop::None;
    out.U32(static_cast<std::uint32_t>(s.frames.size() / (s.stereo ? 2 : 1)) * bytesPerFrame);
    out.U32(looped ? s.loopStart * bytesPerFrame : 0);
    out.U32(looped ? s.loopLength * bytesPerFrame : 0);
    out.U8(s.volume);
    out.U8(static_cast<std::uint8_t>(s.finetune));
    // Loop type in the low bits, 0x10 for 16-bit, 0x20 for stereo.
    out.U8(static_cast<unsigned>(s.loop) | (s.sixteenBit ? 0x10u : 0u) | (s.stereo ? 0x20u : 0u));
    out.U8(s.panning);
    out.U8(static_cast<std::uint8_t>(s.relativeNote));
    // Reserved: 0xAD announces packed data; the original tracker stores the name's length.
    out.U8(s.adpcm ? AdpcmMark : nameLength ? static_cast<unsigned>(std::min<std::size_t>(s.name.size(), 22)) : 0);
    out.Text(s.name, 22, "sample name");
}

// The table's 16 deltas, then two frames to a byte, low half first, each the step that comes nearest.
void WriteAdpcmData(Bytes& out, const Sample& s) {
    // The four-bit codes index this table, and the 16 bytes written first give the reader the same
    // table.
    constexpr int Deltas[16] = {0, 1, 2, 4, 8, 16, 32, 64, -1, -2, -4, -8, -16, -32, -64, -128};
    for (int delta : Deltas) out.U8(static_cast<unsigned>(delta) & 0xFF);
    int running = 0, packed = 0;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        int best = 0;
        // The sum wraps to int8 as a byte-wide running value would, so each step is judged by the
        // value it yields: 127 + 1 becomes -128.
        auto after = [&](int step) { return static_cast<std::int8_t>(running + Deltas[step]); };
        for (int step = 1; step < 16; ++step)
            if (std::abs(after(step) - s.frames[i]) < std::abs(after(best) - s.frames[i])) best = step;
        running = after(best);
        // Even frames fill the low nibble and odd ones the high, and the byte is written after
        // each odd frame.
        packed |= best << (i % 2 ? 4 : 0);
        if (i % 2) out.U8(packed), packed = 0;
    }
    // With an odd count, the last frame is written alone in a byte's low half.
    if (s.frames.size() % 2) out.U8(packed);
}

void WriteSampleData(Bytes& out, const Sample& s) {
    // Delta coding in the sample's own word size, wrapping like the readers' running sum; a stereo sample's left
    // values, then its right values, each channel from zero.
    const std::size_t channels = s.stereo ? 2 : 1;
    for (std::size_t c = 0; c < channels; ++c) {
        std::uint16_t previous = 0;
        for (std::size_t i = c; i < s.frames.size(); i += channels) {
            const std::uint16_t value = static_cast<std::uint16_t>(s.frames[i]);
            // 16-bit subtraction wraps mod 65536: going from 32767 to -32768 gives delta 1. 8-bit
            // samples keep only the low byte, which wraps mod 256 the same way.
            const std::uint16_t delta = static_cast<std::uint16_t>(value - previous);
            previous = value;
            if (s.sixteenBit)
                out.U16(delta);
            else
                out.U8(delta & 0xFF);
        }
    }
}

void WriteInstrument(Bytes& out, const Instrument& in, std::size_t index, bool nameLengths) {
    // Numbered from 1 in messages, as pattern cells name instruments.
    const std::string name = "instrument " + std::to_string(index + 1);
    Require(in.samples.size() <= 32, name + " has more than 32 samples");
    if (in.samples.empty()) {
        out.U32(EmptyInstrumentSize);
        out.Text(in.name, 22, name + " name");
        out.U8(0);
        out.U16(0);
        return;
    }
    // Every note-map entry must name one of this instrument's samples.
    for (std::uint8_t mapped : in.noteToSample) Require(mapped < in.samples.size(), name + " maps a note to a missing sample");
    CheckEnvelope(in.volumeEnvelope, name + " volume envelope");
    CheckEnvelope(in.panningEnvelope, name + " panning envelope");
    Require(in.fadeout <= 0xFFF, name + " fadeout must be 0..0xFFF");
    Require(in.vibratoDepth <= 15 && in.vibratoRate <= 63, name + " auto-vibrato depth 0..15, rate 0..63");
    // All checks run before the first byte of this instrument's header is appended.
    for (std::size_t s = 0; s < in.samples.size(); ++s) CheckSample(in.samples[s], name + " sample " + std::to_string(s));

    // The header's start offset, so the padding below brings the header to InstrumentHeaderSize
    // bytes.
    const std::size_t start = out.data.size();
    out.U32(InstrumentHeaderSize);
    out.Text(in.name, 22, name + " name");
    out.U8(0);
    out.U16(static_cast<unsigned>(in.samples.size()));
    out.U32(SampleHeaderSize);
    for (std::uint8_t mapped : in.noteToSample) out.U8(mapped);
    WriteEnvelopePoints(out, in.volumeEnvelope);
    WriteEnvelopePoints(out, in.panningEnvelope);
    // Both point counts come before the two sustain, loop-start and loop-end triples.
    for (const Envelope* e : {&in.volumeEnvelope, &in.panningEnvelope}) out.U8(static_cast<unsigned>(e->points.size()));
    for (const Envelope* e : {&in.volumeEnvelope, &in.panningEnvelope}) {
        // An absent point (-1) is written as 0, and the flag bits decide whether it counts.
        out.U8(static_cast<unsigned>(e->sustain < 0 ? 0 : e->sustain));
        out.U8(static_cast<unsigned>(e->loopStart < 0 ? 0 : e->loopStart));
        out.U8(static_cast<unsigned>(e->loopEnd < 0 ? 0 : e->loopEnd));
    }
    out.U8(EnvelopeFlags(in.volumeEnvelope));
    out.U8(EnvelopeFlags(in.panningEnvelope));
    out.U8(in.vibratoType), out.U8(in.vibratoSweep), out.U8(in.vibratoDepth), out.U8(in.vibratoRate);
    out.U16(in.fadeout);
    out.Zeros(start + InstrumentHeaderSize - out.data.size());
    // All sample headers first, then the data of each sample in the same order.
    for (const Sample& s : in.samples) WriteSampleHeader(out, s, nameLengths);
    for (const Sample& s : in.samples) {
        if (s.adpcm) WriteAdpcmData(out, s);
        else WriteSampleData(out, s);
    }
}

}  // namespace

Pattern MakePattern(int rows, int channels) {
    Pattern p;
    p.rows = rows;
    // rows * channels default cells, the size WritePattern requires.
    p.cells.resize(static_cast<std::size_t>(rows) * channels);
    return p;
}

std::vector<std::uint8_t> Serialize(const Module& module) {
    Bytes out;
    WriteHeader(out, module);
    // The file layout: header, then every pattern, then every instrument with its samples.
    for (std::size_t p = 0; p < module.patterns.size(); ++p) WritePattern(out, module.patterns[p], module, p);
    for (std::size_t i = 0; i < module.instruments.size(); ++i) WriteInstrument(out, module.instruments[i], i, module.sampleNameLengths);
    return out.data;
}

std::vector<std::uint8_t> SerializeWithOrders(const Module& module, const std::vector<std::uint8_t>& orders) {
    // Same length, so the song-length field already in the header still matches.
    Require(orders.size() == module.orders.size(), "the new order table must be as long as the module's");
    std::vector<std::uint8_t> bytes = Serialize(module);
    // Overwrites only the first orders.size() bytes of the table. These replacement orders skip
    // the pattern-index checks WriteHeader applied to the module's own.
    std::copy(orders.begin(), orders.end(), bytes.begin() + OrderTableOffset);
    return bytes;
}

void WriteFile(const Module& module, const std::string& path) {
    const std::vector<std::uint8_t> bytes = Serialize(module);
    // The bytes are built before the file is opened, so a validation error throws without touching
    // any existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Stream state is checked after close, so a failed open, write or close all end up here.
    if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace xm
