// Writes frames as PNG files on worker threads, so encoding runs beside the rendering of the next frames.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/offline/offline.h"

class PictureWriters {
public:
    explicit PictureWriters(unsigned threads);
    ~PictureWriters();
    PictureWriters(const PictureWriters&) = delete;
    PictureWriters& operator=(const PictureWriters&) = delete;

    // Copies the frame and queues it; waits while the queue is full, so memory stays bounded.
    void Write(const std::string& path, const offline::Frame& frame);
    // Waits until every queued picture is written and stops the workers; the first failure, if any.
    std::string Finish();
    std::string FirstError();  // empty while all went well

    // The pictures written in full so far: how many, and the lowest and highest frame index among them.
    struct Written {
        std::uint64_t count = 0;
        std::optional<std::uint64_t> first, last;
    };
    Written Done();

private:
    struct Job {
        std::string path;
        offline::Frame frame;
        std::vector<std::uint8_t> pixels;
    };
    void Work();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::size_t maxQueued;
    bool stopping = false;
    std::string firstError;
    Written written;
    std::vector<std::thread> workers;
};
