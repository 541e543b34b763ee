// A 16-bit stereo WAV file written as the sound arrives; the header's sizes are right once Finish has run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
public:
    WavWriter(const std::string& path, int sampleRate);  // check Ok() afterwards
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Ok() const { return file != nullptr && !failed; }
    void Append(const std::int16_t* interleaved, std::size_t frames);
    // Writes the final sizes into the header and closes the file; false when anything failed to write.
    bool Finish();
    std::uint64_t Frames() const { return frames; }

private:
    void WriteHeader();

    std::FILE* file;
    int sampleRate;
    std::uint64_t frames = 0;
    bool failed = false;
};
