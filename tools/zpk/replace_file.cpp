// A temporary file in the target's folder, flushed and renamed over the target: the old file or the new, never a
// half-written one.
#include "tools/zpk/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Closes fd also after a failure, whose errno then stays; a failed close is a failed write.
bool CloseAfter(int fd, bool written) {
    const int failure = errno;
    if (close(fd) != 0) return false;
    errno = failure;
    return written;
}

bool Failed(std::string* reason) {
    *reason = std::strerror(errno);
    return false;
}

// A new file's permissions: those the process would give any file it creates.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::uint8_t* bytes, std::size_t length, std::string* reason) {
    struct stat existing;
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return Failed(reason);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return fd >= 0 && CloseAfter(fd, WriteAll(fd, bytes, length)) ? true : Failed(reason);
    }
    std::string target = path;
    if (exists) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved) return Failed(reason);
        target = resolved;
        std::free(resolved);
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Failed(reason);
    temporary = pattern.data();
    // Flushed before the rename, so that no crash can leave the name on a file whose bytes never reached the disk.
    const bool written = fchmod(fd, exists ? existing.st_mode & 07777 : NewFileMode()) == 0 &&
                         WriteAll(fd, bytes, length) && fsync(fd) == 0;
    const bool whole = CloseAfter(fd, written) && rename(temporary.c_str(), target.c_str()) == 0;
    if (whole) return true;
    const int failure = errno;
    unlink(temporary.c_str());
    errno = failure;
    return Failed(reason);
}
