// Writes the canonical 44-byte WAV header (PCM, 16-bit, stereo) and the samples in little-endian order.
#include "tools/capture/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/capture/unfinished_file.h"

namespace {

constexpr int Channels = 2;
constexpr int BytesPerSample = 2;
constexpr std::uint64_t BytesPerFrame = Channels * BytesPerSample;
constexpr std::uint64_t HeaderBytes = 44;
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);

void PutLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

// Writes all of bytes at offset; the bytes that made it are in *written, also on failure (errno says why).
bool WriteAt(int fd, const std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::size_t* written) {
    *written = 0;
    while (*written < bytes.size()) {
        const ssize_t got = pwrite(fd, bytes.data() + *written, bytes.size() - *written,
                                   static_cast<off_t>(offset + *written));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = ENOSPC;
            return false;
        }
        *written += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

WavWriter::WavWriter(const std::string& file, int rate)
    : path(file), fd(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)), sampleRate(rate) {
    if (fd < 0)
        Failed("cannot open");
    else if (!WriteHeader())
        Finish();
}

WavWriter::~WavWriter() { Finish(); }

void WavWriter::Failed(const char* what) {
    if (error.empty()) error = std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WavWriter::WriteHeader() {
    const std::uint64_t dataBytes = frames * BytesPerFrame;  // never past MaxDataBytes: Append stops there
    std::vector<std::uint8_t> header;
    PutTag(header, "RIFF");
    PutLittle(header, static_cast<std::uint32_t>(HeaderBytes - 8 + dataBytes), 4);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);  // PCM
    PutLittle(header, Channels, 2);
    PutLittle(header, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittle(header, static_cast<std::uint32_t>(sampleRate * BytesPerFrame), 4);
    PutLittle(header, BytesPerFrame, 2);
    PutLittle(header, 8 * BytesPerSample, 2);
    PutTag(header, "data");
    PutLittle(header, static_cast<std::uint32_t>(dataBytes), 4);
    std::size_t written = 0;
    if (WriteAt(fd, header, 0, &written)) return true;
    Failed("cannot write");
    return false;
}

void WavWriter::Append(const std::int16_t* interleaved, std::size_t count) {
    if (!Ok()) return;
    if ((frames + count) * BytesPerFrame > MaxDataBytes) {
        error = "cannot write " + path + ": a WAV file holds at most 4 GB of sound";
        return;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * BytesPerFrame);
    for (std::size_t i = 0; i < count * Channels; ++i) PutLittle(bytes, static_cast<std::uint16_t>(interleaved[i]), 2);
    std::size_t written = 0;
    const bool whole = WriteAt(fd, bytes, HeaderBytes + frames * BytesPerFrame, &written);
    // Only whole frames count: Finish cuts a partly written one off, so the header matches the data.
    frames += written / BytesPerFrame;
    if (!whole) Failed("cannot write");
}

bool WavWriter::Finish() {
    if (fd < 0) return error.empty();
    const bool headerWritten = WriteHeader();
    if (ftruncate(fd, static_cast<off_t>(HeaderBytes + frames * BytesPerFrame)) != 0 && errno != EINVAL)
        Failed("cannot write");  // EINVAL: not a regular file, nothing to cut
    if (close(fd) != 0) Failed("cannot write");
    fd = -1;
    // Without sizes that match its data the file would mislead; with them, a cut-short sound is still of use.
    if (!headerWritten) RemoveUnfinished(path);
    return error.empty();
}
