// Structural reader for XM 1.04 files used by the tests: every declared size must line up with what follows.
#include "tests/xm/xm_walk.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// A cursor over a borrowed byte vector that must outlive it; reads check the remaining length
// first and throw a runtime_error naming the field, so a short file ends the walk instead of
// reading past the data.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : data(bytes) {}
    void Need(std::size_t count, const char* what) const {
        if (at + count > data.size()) throw std::runtime_error(std::string("file ends inside ") + what);
    }
    // The comma operator runs Need before the byte is read and the cursor moves on.
    unsigned U8(const char* what) { return Need(1, what), data[at++]; }
    // Little-endian: the low byte comes first, read in its own statement so the two reads keep
    // their order.
    unsigned U16(const char* what) { const unsigned lo = U8(what); return lo | U8(what) << 8; }
    std::uint32_t U32(const char* what) { const std::uint32_t lo = U16(what); return lo | static_cast<std::uint32_t>(U16(what)) << 16; }
    void Skip(std::size_t count, const char* what) { Need(count, what), at += count; }
    // Seek may move backwards or forwards; a target equal to the size is allowed and leaves the
    // cursor at the end.
    void Seek(std::size_t to, const char* what) {
        if (to > data.size()) throw std::runtime_error(std::string(what) + " points past the end of the file");
        at = to;
    }
    const std::vector<std::uint8_t>& data;
    std::size_t at = 0;
};

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

void WalkHeader(Reader& r, XmWalk& w) {
    // The fixed part is 60 bytes: the ID text at 0, 0x1A at 37 and the version at 58, followed by
    // the header size at 60.
    r.Need(60, "the module header");
    Check(std::memcmp(r.data.data(), "Extended Module: ", 17) == 0, "ID text is not \"Extended Module: \"");
    Check(r.data[37] == 0x1A, "marker byte 0x1A missing");
    r.Seek(58, "header");
    Check(r.U16("version") == 0x0104, "version is not 0x0104");
    const std::uint32_t headerSize = r.U32("header size");
    // The header size counts the 20 bytes of fields from itself through the BPM plus the 256-byte
    // order table, so 276 is the least that holds them.
    Check(headerSize >= 20 + 256, "header size too small for the order table");
    const unsigned length = r.U16("song length");
    const unsigned restart = r.U16("restart");
    w.channels = static_cast<int>(r.U16("channels"));
    const unsigned patterns = r.U16("pattern count");
    w.instruments = static_cast<int>(r.U16("instrument count"));
    r.U16("flags");
    w.speed = static_cast<int>(r.U16("speed"));
    w.bpm = static_cast<int>(r.U16("bpm"));
    // restart must name one of the song's orders.
    Check(length >= 1 && length <= 256 && restart < length, "song length or restart out of range");
    // All 256 order bytes are read, but only the first length are kept and checked against the
    // pattern count.
    for (unsigned o = 0; o < 256; ++o) {
        const unsigned pattern = r.U8("order table");
        if (o < length) {
            Check(pattern < patterns, "order " + std::to_string(o) + " names a missing pattern");
            w.orders.push_back(static_cast<int>(pattern));
        }
    }
    // The header size counts from offset 60, where it sits, so with 276 the first pattern starts
    // at 336.
    r.Seek(60 + headerSize, "header size");
    // The pattern count sizes patternRows, which sets how many patterns WalkXm walks.
    w.patternRows.resize(patterns);
}

void WalkPattern(Reader& r, XmWalk& w, int index) {
    const std::size_t start = r.at;
    const std::uint32_t headerLength = r.U32("pattern header");
    Check(r.U8("packing type") == 0, "pattern packing type is not 0");
    const unsigned rows = r.U16("pattern rows");
    const unsigned size = r.U16("pattern size");
    Check(rows >= 1 && rows <= 256, "pattern " + std::to_string(index) + " has no rows");
    // The pattern header length counts from the pattern's start, its own 4 bytes included, so any
    // extra header bytes are skipped.
    r.Seek(start + headerLength, "pattern header length");
    w.patternRows[index] = static_cast<int>(rows);
    const std::size_t dataEnd = r.at + size;
    // A packed size of 0 stores no cells; the pattern's rows stay empty and nothing is decoded.
    if (size == 0) return;
    // Every row-by-channel cell is decoded: with bit 0x80 set, bits 0 to 4 say which of five
    // one-byte fields follow (0x83 brings two, the note first); otherwise the first byte is the
    // note and four more bytes follow.
    for (unsigned cell = 0; cell < rows * static_cast<unsigned>(w.channels); ++cell) {
        const unsigned first = r.U8("pattern data");
        unsigned note = 0;
        if (first & 0x80) {
            for (int field = 0; field < 5; ++field)
                if (first & 1u << field) {
                    const unsigned value = r.U8("pattern data");
                    if (field == 0) note = value;
                }
        } else {
            note = first;
            r.Skip(4, "pattern data");
        }
        // 97 is the highest note value accepted, the key-off; key-offs also count as notes below.
        Check(note <= 97, "pattern " + std::to_string(index) + " holds a note above key-off");
        if (note) ++w.notes;
    }
    // The decoded cells must use up the packed size exactly, no more and no less.
    Check(r.at == dataEnd, "pattern " + std::to_string(index) + " cells do not fill its packed size exactly");
}

void WalkInstrument(Reader& r, XmWalk& w) {
    const std::size_t start = r.at;
    const std::uint32_t size = r.U32("instrument size");
    // 29 bytes covers the 4-byte size, the 23 bytes skipped next and the 2-byte sample count.
    Check(size >= 29, "instrument header smaller than 29 bytes");
    r.Skip(23, "instrument name");
    const unsigned samples = r.U16("sample count");
    Check(samples <= 32, "instrument with more than 32 samples");
    // The rest of the instrument header, however long its size says, is skipped; the sample
    // headers follow it.
    r.Seek(start + size, "instrument size");
    std::size_t dataBytes = 0;
    // The sample headers come one after another, 40 bytes each, and all their data follows the
    // last header, so the lengths are summed and skipped at once.
    for (unsigned s = 0; s < samples; ++s) {
        const std::uint32_t length = r.U32("sample header");
        const std::uint32_t loopStart = r.U32("sample header");
        const std::uint32_t loopLength = r.U32("sample header");
        r.Skip(2, "sample header");
        const unsigned type = r.U8("sample header");
        r.Skip(2, "sample header");
        // The byte just before the sample name must not be 0xAD.
        Check(r.U8("sample header") != 0xAD, "sample marked as compressed");
        r.Skip(22, "sample name");
        // The loop type is the low two bits of the type byte; 3 is refused, and a loop is checked
        // against the length only when it has a type and a nonzero length.
        Check((type & 3) != 3, "sample loop type 3");
        if ((type & 3) && loopLength) Check(loopStart + loopLength <= length, "sample loop past its end");
        // Bit 0x10 marks 16-bit data; length and loop points are byte counts, so for 16-bit data
        // all three must be even.
        if (type & 0x10) Check(length % 2 == 0 && loopStart % 2 == 0 && loopLength % 2 == 0, "odd 16-bit byte count");
        dataBytes += length;
        ++w.samples;
    }
    r.Skip(dataBytes, "sample data");
}

}  // namespace

// The first throw stops the walk and its message becomes error; end records the cursor in both
// cases, so a failed walk shows where it stopped and the counts hold what was read before it.
XmWalk WalkXm(const std::vector<std::uint8_t>& file) {
    XmWalk w;
    Reader r(file);
    try {
        WalkHeader(r, w);
        for (int p = 0; p < static_cast<int>(w.patternRows.size()); ++p) WalkPattern(r, w, p);
        for (int i = 0; i < w.instruments; ++i) WalkInstrument(r, w);
    } catch (const std::exception& e) {
        w.error = e.what();
    }
    w.end = r.at;
    return w;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("could not open " + path);
    // The whole file is read as raw bytes; a file that cannot be opened throws.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put16(std::vector<std::uint8_t>& file, std::size_t at, int value) {
    // vector::at throws std::out_of_range when either byte lies beyond the file.
    file.at(at) = static_cast<std::uint8_t>(value);
    file.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}
