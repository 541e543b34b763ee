// Reading a whole regular file: opened without blocking, its kind and size checked on the open file, then read.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

WholeFile Fault(FileFault fault, std::string reason, std::uint64_t size = 0) {
    return {fault, std::move(reason), size, {}};
}

}  // namespace

WholeFile ReadRegularFile(const std::string& path, std::uint64_t limit) {
    // Opening a FIFO for reading waits for a writer unless it is opened without blocking; the kind is then
    // taken from the open file itself, so the path cannot change between the check and the read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Fault(FileNotOpened, std::strerror(errno));
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        close(descriptor);
        return Fault(FileNotRead, std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return Fault(FileNotRegular, std::string("it is ") + KindOf(status.st_mode) + ", not a regular file");
    }
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit) {
        close(descriptor);
        return Fault(FileTooLarge, "it is " + std::to_string(size) + " bytes, more than " + std::to_string(limit), size);
    }

    // The file may grow or shrink while it is read: read until its end, and never keep more than limit bytes.
    WholeFile file{FileRead, "", 0, {}};
    file.bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t count = 0;
    for (;;) {
        if (count == file.bytes.size()) {
            if (count > limit) break;
            file.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, 2 * count)));
        }
        const ssize_t got = read(descriptor, file.bytes.data() + count, file.bytes.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(descriptor);
            return Fault(FileNotRead, std::strerror(error));
        }
        if (got == 0) break;
        count += static_cast<std::size_t>(got);
    }
    close(descriptor);
    file.size = count;
    if (count > limit) return Fault(FileTooLarge, "it holds more than " + std::to_string(limit) + " bytes", count);
    file.bytes.resize(count);
    return file;
}
