// MessageBoxW over the show's UTF-8 text.
#include "platform/windows/message_box.h"

#include "platform/windows/wide_text.h"

int MessageBoxUtf8(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::wstring wideText = WideFromUtf8(text ? text : "");
    const std::wstring wideCaption = WideFromUtf8(caption ? caption : "");
    // Only a null caption stays null, which leaves the title to the system's default; a null text
    // shows as an empty message.
    return MessageBoxW(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, type);
}
