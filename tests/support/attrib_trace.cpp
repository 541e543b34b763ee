// Stands in front of GL's glPushAttrib inside the test program, so a test can see which groups were saved.
#include "tests/support/attrib_trace.h"

#include <dlfcn.h>

#include <cstdlib>

std::vector<GLbitfield>& PushedAttributeMasks() {
    static std::vector<GLbitfield> masks;
    return masks;
}

extern "C" void GLAPIENTRY glPushAttrib(GLbitfield mask) {
    using PushAttrib = void(GLAPIENTRY*)(GLbitfield);
    static const auto real = reinterpret_cast<PushAttrib>(dlsym(RTLD_NEXT, "glPushAttrib"));
    if (!real) std::abort();
    PushedAttributeMasks().push_back(mask);
    real(mask);
}
