// Reading a whole regular file: opened without blocking, its kind and size checked on the open file, then read.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/whole_file_read.h"

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

WholeFile ReadDescriptor(int descriptor, std::uint64_t limit) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return FaultedFile(FileNotRead, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return FaultedFile(FileNotRegular, std::string("it is ") + KindOf(status.st_mode) + ", not a regular file");
    return ReadWithinLimit(static_cast<std::uint64_t>(status.st_size), limit,
                           [descriptor](unsigned char* buffer, std::size_t capacity,
                                        std::string* reason) -> std::optional<std::size_t> {
                               for (;;) {
                                   const ssize_t got = read(descriptor, buffer, capacity);
                                   if (got >= 0) return static_cast<std::size_t>(got);
                                   if (errno == EINTR) continue;
                                   *reason = std::strerror(errno);
                                   return std::nullopt;
                               }
                           });
}

}  // namespace

WholeFile ReadRegularFile(const std::string& path, std::uint64_t limit) {
    // Opening a FIFO for reading waits for a writer unless it is opened without blocking; the kind is then
    // taken from the open file itself, so the path cannot change between the check and the read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return FaultedFile(FileNotOpened, std::strerror(errno));
    WholeFile file = ReadDescriptor(descriptor, limit);
    close(descriptor);
    return file;
}
