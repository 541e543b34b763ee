# The GL 1.1 layer's sources, absolute. MUZU_WEB_GL_SOURCES for the page (emscripten's WebGL 2 calls),
# MUZU_WEB_GL_EGL_SOURCES for running the layer natively on a GLES 3 context through EGL, and
# MUZU_WEB_GL_PURE_SOURCES for the parts that make no GL call at all.
set(MUZU_WEB_GL_PURE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/fixed_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/matrix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/matrix_stacks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shader_sources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quad_assembler.cpp)
set(muzu_web_gl_calls
    ${MUZU_WEB_GL_PURE_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/frame_calls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl11.cpp
    ${CMAKE_CURRENT_LIST_DIR}/immediate_calls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/matrix_calls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state_calls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_calls.cpp)
set(MUZU_WEB_GL_SOURCES ${muzu_web_gl_calls} ${CMAKE_CURRENT_LIST_DIR}/real_gl_web.cpp)
set(MUZU_WEB_GL_EGL_SOURCES ${muzu_web_gl_calls} ${CMAKE_CURRENT_LIST_DIR}/real_gl_egl.cpp)
unset(muzu_web_gl_calls)
