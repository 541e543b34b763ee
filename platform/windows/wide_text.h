// The show's text is UTF-8 on every host; Windows names files and shows text in UTF-16. These convert between
// the two for the system's wide-character calls, so any name Windows can give survives the round trip, and give
// the system's own messages in UTF-8.
#pragma once

#include <windows.h>

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text, std::size_t length);

// The system's words for an error code (a Win32 error or an HRESULT), without the closing full stop and line
// break; "" where it has none.
std::string SystemErrorText(DWORD code);
