// UTF-8 to UTF-16 and back with the system's own conversion, and the system's error messages.
#include "platform/windows/wide_text.h"

std::wstring WideFromUtf8(const std::string& text) {
    // Empty text returns early. Lengths are given explicitly, so no terminating null is counted or
    // added.
    if (text.empty()) return std::wstring();
    // Called with no buffer, the conversion only measures the UTF-16 length. The second call fills
    // a string of exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8FromWide(const wchar_t* text, std::size_t length) {
    // This uses the same two steps: measure the UTF-8 bytes, then convert into a string sized to
    // them.
    if (length == 0) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string SystemErrorText(DWORD code) {
    wchar_t text[256] = L"";
    // Language 0 lets the system choose. An unknown code leaves length 0, so callers get an empty
    // string and fall back to the number.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text / sizeof text[0], nullptr);
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L'.')) --length;
    return Utf8FromWide(text, length);
}
