// Joining parts' folders into the files one capture of the whole range writes, after checking they make one whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct JoinedCapture {
    unsigned parts = 0;
    std::uint64_t framesPresented = 0;  // by the whole show, as the last part saw it
    std::uint64_t pictures = 0, firstPicture = 0, lastPicture = 0;
    std::uint64_t soundFrames = 0;
    bool video = false;
    bool endedAtShowEnd = false;  // the last part ended at the song's end, not at --to
};

// Checks that dirs hold every part of one capture (one show, size, player and set of options), each complete, and
// writes into staging its frame-NNNNN.png files (moved out of the parts when move, otherwise copied), audio.wav and,
// when withVideo and the parts have theirs, show.mp4 joined from the parts' videos. False, with the reason in *error
// and the exit code in *code, when the parts do not make one whole (JoinRefusedCode) or a file could not be
// written (OutputFailedCode).
bool JoinParts(const std::vector<std::string>& dirs, const std::string& staging, bool move, bool withVideo,
               JoinedCapture* joined, std::string* error, int* code);

// The summary a single capture prints, for the joined files in outDir.
void PrintJoinedSummary(const JoinedCapture& joined, const std::string& outDir,
                        std::chrono::steady_clock::time_point started);
