// The offline backend's message boxes: answered from the test's script (No, or OK, when it runs out), the text
// on standard error.
#include <cstdio>

#include "platform/offline/state.h"
#include "platform/win32_core.h"

using offline::CurrentState;

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    offline::State& state = CurrentState();
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    int answer = yesNo ? IDNO : IDOK;
    if (state.answersUsed < state.settings.answers.size()) answer = state.settings.answers[state.answersUsed++];
    const char* answerName = answer == IDYES ? "Yes" : answer == IDNO ? "No" : "OK";
    std::fprintf(stderr, "[%s] %s -> %s\n", caption ? caption : "", text ? text : "", answerName);
    return answer;
}
