// Writes the canonical 44-byte WAV header (PCM, 16-bit, stereo) and the samples in little-endian order.
#include "tools/capture/wav_writer.h"

#include <vector>

namespace {

constexpr int Channels = 2;
constexpr int BytesPerSample = 2;
constexpr std::uint64_t HeaderBytes = 44;
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);

void PutLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

}  // namespace

WavWriter::WavWriter(const std::string& path, int rate) : file(std::fopen(path.c_str(), "wb")), sampleRate(rate) {
    if (file) WriteHeader();
}

WavWriter::~WavWriter() { Finish(); }

void WavWriter::WriteHeader() {
    std::uint64_t dataBytes = frames * Channels * BytesPerSample;
    if (dataBytes > MaxDataBytes) dataBytes = MaxDataBytes;
    std::vector<std::uint8_t> header;
    PutTag(header, "RIFF");
    PutLittle(header, static_cast<std::uint32_t>(HeaderBytes - 8 + dataBytes), 4);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);  // PCM
    PutLittle(header, Channels, 2);
    PutLittle(header, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittle(header, static_cast<std::uint32_t>(sampleRate * Channels * BytesPerSample), 4);
    PutLittle(header, Channels * BytesPerSample, 2);
    PutLittle(header, 8 * BytesPerSample, 2);
    PutTag(header, "data");
    PutLittle(header, static_cast<std::uint32_t>(dataBytes), 4);
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file) != header.size())
        failed = true;
}

void WavWriter::Append(const std::int16_t* interleaved, std::size_t count) {
    if (!file) return;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * Channels * BytesPerSample);
    for (std::size_t i = 0; i < count * Channels; ++i) PutLittle(bytes, static_cast<std::uint16_t>(interleaved[i]), 2);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failed = true;
    frames += count;
}

bool WavWriter::Finish() {
    if (!file) return !failed;
    WriteHeader();
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    return !failed;
}
