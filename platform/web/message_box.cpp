// Message boxes in the page: the caption, the text and the buttons, waited for while the browser runs.
#include "platform/web/web.h"

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    const int first = muzu_page_ask(caption ? caption : "", text ? text : "", yesNo ? 1 : 0);
    if (!yesNo) return IDOK;
    return first ? IDYES : IDNO;
}
