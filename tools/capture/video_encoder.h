// show.mp4 through the ffmpeg command: frames are piped in as they are presented, the sound is muxed in last.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/offline/offline.h"

// Whether an ffmpeg command can be run.
bool FfmpegAvailable();

class VideoEncoder {
public:
    explicit VideoEncoder(const std::string& outDir);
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
    std::string error;
};
