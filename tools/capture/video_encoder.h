// show.mp4 through the ffmpeg command: frames are piped in as they are presented, the sound is muxed in last.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/offline/offline.h"

// Whether an ffmpeg command can be run.
bool FfmpegAvailable();

// Makes videoPath from the pictures that ffmpeg's arguments pictureInput name, with the sound that played with
// frames firstFrame to firstFrame + frames - 1 taken from the WAV. Empty on success, otherwise why it failed (then
// no videoPath is left). pictureCoding: ffmpeg's options for the pictures ("-c:v copy", or H264Coding's).
std::string AddSound(const std::vector<std::string>& pictureInput, const std::string& wavPath,
                     std::uint64_t firstFrame, std::uint64_t frames, const std::string& videoPath,
                     const std::vector<std::string>& pictureCoding);

// ffmpeg's options for show.mp4's pictures: H.264 at a quality that looks lossless. A part of --jobs or --part
// stores its frames losslessly instead, so that its join encodes them once, as a single capture does, into the
// very same pictures.
std::vector<std::string> H264Coding(bool lossless);

class VideoEncoder {
public:
    VideoEncoder(const std::string& outDir, bool lossless);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts ffmpeg at the first frame; false once anything failed.
    bool Add(const offline::Frame& frame);
    // Ends the picture stream and adds the sound that played with those frames, taken from the WAV.
    // The result is outDir/show.mp4; false (with the reason in Error) when that failed.
    bool Finish(const std::string& wavPath);
    // Stops and reaps ffmpeg at once and removes its unfinished file: for every way out but Finish.
    void Abandon();
    std::string Path() const { return outDir + "/show.mp4"; }
    std::uint64_t FramesAdded() const { return framesAdded; }
    const std::string& Error() const { return error; }  // why there is no show.mp4; empty while all went well

private:
    std::string outDir;
    std::string picturePath;  // the pictures alone, before the sound is added
    std::FILE* pipe = nullptr;
    pid_t encoder = -1;
    std::uint64_t firstFrame = 0;
    std::uint64_t framesAdded = 0;
    bool lossless;
    std::string error;
};
