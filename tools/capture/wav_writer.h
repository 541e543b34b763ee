// A 16-bit stereo WAV file written as the sound arrives; the header's sizes are right once Finish has run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class WavWriter {
public:
    WavWriter(const std::string& path, int sampleRate);  // check Ok() afterwards
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Ok() const { return fd >= 0 && error.empty(); }
    // Appends the sound; after a failed write nothing more is written.
    void Append(const std::int16_t* interleaved, std::size_t frames);
    // Writes the sizes of the sound actually stored into the header, cuts off any partly written frame and
    // closes the file; false when anything failed to write. A file whose header could not be written is removed.
    bool Finish();
    std::uint64_t Frames() const { return frames; }  // stereo frames stored in the file
    const std::string& Error() const { return error; }  // why writing failed; empty while all went well

private:
    bool WriteHeader();
    void Failed(const char* what);

    std::string path;
    int fd;
    int sampleRate;
    std::uint64_t frames = 0;
    std::string error;
};
