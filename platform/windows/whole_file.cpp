// Reading a whole regular file on Windows, its UTF-8 path opened by the wide-character call: its kind and size
// checked on the open handle, then read.
#include "platform/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/whole_file_read.h"
#include "platform/windows/wide_text.h"

namespace {

// The system's words for an error, or its number where it has none.
std::string SystemReason(DWORD error) {
    const std::string reason = SystemErrorText(error);
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

WholeFile ReadHandle(HANDLE file, std::uint64_t limit) {
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        const char* kind = type == FILE_TYPE_CHAR ? "a character device" : type == FILE_TYPE_PIPE ? "a pipe"
                                                                                                   : "not a plain file";
        return FaultedFile(FileNotRegular, std::string("it is ") + kind + ", not a regular file");
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return FaultedFile(FileNotRead, SystemReason(GetLastError()));
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FaultedFile(FileNotRegular, "it is a folder, not a regular file");
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return FaultedFile(FileNotRead, SystemReason(GetLastError()));
    return ReadWithinLimit(static_cast<std::uint64_t>(size.QuadPart), limit,
                           [file](unsigned char* buffer, std::size_t capacity,
                                  std::string* reason) -> std::optional<std::size_t> {
                               const DWORD asked = static_cast<DWORD>(
                                   std::min<std::size_t>(capacity, std::numeric_limits<DWORD>::max()));
                               DWORD got = 0;
                               if (ReadFile(file, buffer, asked, &got, nullptr)) return got;
                               *reason = SystemReason(GetLastError());
                               return std::nullopt;
                           });
}

}  // namespace

WholeFile ReadRegularFile(const std::string& path, std::uint64_t limit) {
    // Folders open too (backup semantics), so that they are named as such instead of failing to open.
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FaultedFile(FileNotOpened, SystemReason(GetLastError()));
    WholeFile read = ReadHandle(file, limit);
    CloseHandle(file);
    return read;
}
