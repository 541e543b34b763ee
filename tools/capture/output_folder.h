// The capture's output folder, owned while a capture runs: a second capture finds it taken, and this run's files
// wait in a hidden folder inside until they take their places together.
#pragma once

#include <cstdint>
#include <string>

// Where frame index's picture is in folder.
std::string FramePath(const std::string& folder, std::uint64_t index);

class OutputFolder {
public:
    OutputFolder() = default;
    ~OutputFolder() { Release(); }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Makes the folder, takes its lock, checks that every output already there is a file that can be replaced,
    // and makes the hidden folder for this run's files. False, with the reason in *error, when any of that
    // failed; then nothing in the folder has changed.
    bool Claim(const std::string& dir, std::string* error);
    // Whether the folder held outputs of an earlier capture when it was claimed.
    bool HeldEarlierCapture() const { return heldEarlierCapture; }
    // Where this run's outputs are written until Commit.
    const std::string& Staging() const { return staging; }
    // Moves this run's files into the folder in place of any of the same names. False, with the reason in
    // *error, when one could not be moved.
    bool Commit(std::string* error);
    // Removes this run's files: the folder keeps what it held before.
    void Discard();
    // Gives the folder up for the next capture.
    void Release();
    // Discards and releases, then removes the folders Claim made, when they are empty: the run leaves no trace.
    void Abandon();

private:
    std::string folder, staging, lockPath;
    std::string firstMade;  // the outermost folder Claim had to make; empty when the folder was there

    int lock = -1;
    bool heldEarlierCapture = false;
};
