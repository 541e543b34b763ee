// The output folder's lock (flock on a hidden file), the check of what is in the way, and the moves at the end.
#include "tools/capture/output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/capture/parts.h"

namespace {

namespace fs = std::filesystem;

// The names a capture writes; anything else in the folder is the user's and is left alone.
bool IsOutputName(const std::string& name) {
    return name == "audio.wav" || name == "show.mp4" || name == PartRecordName ||
           (name.rfind("frame-", 0) == 0 && name.size() > 10 && name.compare(name.size() - 4, 4, ".png") == 0);
}

std::string SystemReason() { return std::strerror(errno); }

// The folder's absolute name without a trailing separator, so that its parent is the folder above; empty when the
// working folder is unknown.
fs::path FullPath(const std::string& dir) {
    std::error_code unknown;
    fs::path full = fs::absolute(dir, unknown).lexically_normal();
    if (unknown) return {};
    return full.has_filename() ? full : full.parent_path();
}

// Opens and locks path. The file is removed by the capture that releases it, so a lock taken on a file that is
// no longer at the path is no lock: it is taken again on the file there now.
int TakeLock(const std::string& path, std::string* error) {
    for (;;) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            *error = SystemReason();
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *error = errno == EWOULDBLOCK ? "" : SystemReason();
            close(fd);
            return -1;
        }
        struct stat held, there;
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
            held.st_dev == there.st_dev)
            return fd;
        close(fd);
    }
}

}  // namespace

std::string FramePath(const std::string& folder, std::uint64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(index));
    return folder + "/" + name;
}

bool OutputFolder::Claim(const std::string& dir, std::string* error) {
    folder = dir;
    std::error_code failure;
    firstMade.clear();
    for (fs::path missing = FullPath(folder); !missing.empty() && !fs::exists(missing, failure);
         missing = missing.parent_path())
        firstMade = missing.string();
    fs::create_directories(folder, failure);
    if (failure) {
        *error = "cannot make the folder " + folder + ": " + failure.message();
        return false;
    }
    const std::string path = folder + "/.muzu-capture.lock";
    std::string reason;
    lock = TakeLock(path, &reason);
    if (lock < 0) {
        *error = reason.empty() ? "another capture is writing into " + folder +
                                      "; wait for it to end, or choose another folder with --out"
                                : "cannot write into " + folder + ": " + reason;
        return false;
    }
    lockPath = path;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        if (!IsOutputName(entry.path().filename().string())) continue;
        heldEarlierCapture = true;
        if (!entry.is_symlink(failure) && entry.is_regular_file(failure)) continue;
        *error = entry.path().string() + " is not a regular file, which a capture could replace; move it away";
        Release();
        return false;
    }
    if (failure) {
        *error = "cannot read the folder " + folder + ": " + failure.message();
        Release();
        return false;
    }
    // Left by a capture that was killed: the lock is ours, so no capture is writing there now.
    staging = folder + "/.muzu-capture.partial";
    fs::remove_all(staging, failure);
    if (!fs::create_directory(staging, failure)) {
        *error = "cannot write into " + folder + ": " + (failure ? failure.message() : std::string("it is in the way"));
        Release();
        return false;
    }
    return true;
}

bool OutputFolder::Commit(std::string* error) {
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(staging, failure)) {
        const std::string name = entry.path().filename().string();
        if (std::rename(entry.path().c_str(), (folder + "/" + name).c_str()) != 0 && error->empty())
            *error = "cannot move " + name + " into " + folder + ": " + SystemReason();
    }
    if (failure && error->empty()) *error = "cannot read the folder " + staging + ": " + failure.message();
    Discard();
    return error->empty();
}

void OutputFolder::Discard() {
    std::error_code failure;
    if (!staging.empty()) fs::remove_all(staging, failure);
}

void OutputFolder::Release() {
    if (lock < 0) return;
    // Removed while still locked: a capture that opened it meanwhile finds it gone and locks a new one.
    unlink(lockPath.c_str());
    close(lock);
    lock = -1;
}

void OutputFolder::Abandon() {
    Discard();
    Release();
    if (firstMade.empty()) return;
    std::error_code failure;
    fs::path made = FullPath(folder);
    while (fs::remove(made, failure) && made != firstMade) made = made.parent_path();
}
