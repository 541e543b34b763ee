// The show's text is UTF-8 on every host; Windows names files and shows text in UTF-16. These convert between
// the two for the system's wide-character calls, so any name Windows can give survives the round trip.
#pragma once

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text, std::size_t length);
