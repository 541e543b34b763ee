// Writes three small songs whose header counts reach 65535, which our player reads and libopenmpt refuses:
// wide_length.xm (song length 65535), wide_patterns.xm (65535 patterns) and wide_instruments.xm (65535
// instruments), each one playable song with one count raised.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include "tools/xm/xm_writer.h"

namespace {

// One instrument with a short decaying square wave, and a pattern that plays it on every fourth row.
xm::Module Playable() {
    xm::Module m;
    m.name = "muzu wide counts";
    xm::Sample sample;
    sample.name = "square";
    for (int i = 0; i < 2000; ++i) sample.frames.push_back(static_cast<std::int16_t>((i / 50 % 2 ? 1 : -1) * (20000 - 10 * i)));
    xm::Instrument instrument;
    instrument.samples.push_back(sample);
    m.instruments.push_back(instrument);
    xm::Pattern pattern = xm::MakePattern(64, m.channels);
    for (int row = 0; row < 64; row += 4) pattern.At(row, 0, m.channels) = {xm::Note(4, 0), 1, xm::SetVolume(48), 0, 0};
    m.patterns.push_back(pattern);
    m.orders = {0, 0};
    return m;
}

// The header's 16-bit count at offset, little-endian, set to 65535 after the writer has checked the rest.
std::vector<std::uint8_t> WithCount(std::vector<std::uint8_t> bytes, std::size_t offset) {
    bytes.at(offset) = 0xFF;
    bytes.at(offset + 1) = 0xFF;
    return bytes;
}

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wide_songs DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        const std::vector<std::uint8_t> playable = xm::Serialize(Playable());
        // The file holds one pattern where the header counts 65535: the patterns run to the file's end.
        const struct {
            const char* name;
            std::size_t field;
        } wide[] = {{"wide_length.xm", 64}, {"wide_patterns.xm", 70}, {"wide_instruments.xm", 72}};
        for (const auto& song : wide) Write(dir + "/" + song.name, WithCount(playable, song.field));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wide_songs: %s\n", failure.what());
        return 1;
    }
    return 0;
}
