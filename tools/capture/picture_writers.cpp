// A small pool of PNG writers fed through a bounded queue.
#include "tools/capture/picture_writers.h"

#include "tools/capture/png_writer.h"

// The queue holds at most two jobs per worker before Write blocks.
PictureWriters::PictureWriters(unsigned threads) : maxQueued(2 * static_cast<std::size_t>(threads)) {
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
}

PictureWriters::~PictureWriters() { Finish(); }

void PictureWriters::Write(const std::string& path, const offline::Frame& frame) {
    // The pixels are copied at four bytes each, so the caller may reuse its frame as soon as Write
    // returns.
    Job job{path, frame, std::vector<std::uint8_t>(frame.pixels, frame.pixels + std::size_t{4} * frame.width * frame.height)};
    job.frame.pixels = nullptr;  // points into the job's own copy once queued
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return jobs.size() < maxQueued; });
    jobs.push_back(std::move(job));
    // Writers and workers share one condition variable, so notify_all wakes whichever side is
    // waiting.
    changed.notify_all();
}

void PictureWriters::Work() {
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return stopping || !jobs.empty(); });
        // Reached only once stopping is set: workers drain the queue before they exit, so Finish
        // writes every queued picture.
        if (jobs.empty()) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        changed.notify_all();
        guard.unlock();

        // Set after the move, because the job's own vector now holds the pixels.
        job.frame.pixels = job.pixels.data();
        std::string error;
        const bool ok = WritePng(job.path, job.frame, &error);
        guard.lock();
        if (!ok) {
            if (firstError.empty()) firstError = error;
            // A failed picture is left out of the counts; only the first error is kept.
            continue;
        }
        ++written.count;
        const std::uint64_t index = job.frame.index;
        if (!written.first || index < *written.first) written.first = index;
        if (!written.last || index > *written.last) written.last = index;
    }
}

std::string PictureWriters::FirstError() {
    std::lock_guard<std::mutex> guard(lock);
    return firstError;
}

PictureWriters::Written PictureWriters::Done() {
    std::lock_guard<std::mutex> guard(lock);
    return written;
}

std::string PictureWriters::Finish() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
    // Clearing the workers lets the destructor's later Finish join nothing and only read the
    // error.
    workers.clear();
    return FirstError();
}
