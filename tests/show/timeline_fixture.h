// A GL context with test pictures in every slot and the timeline's state back at its start values.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"

// Solid colours of the pictures, as TestGLContext::PixelAt reports them.
constexpr std::uint32_t LogoColour = 0x00FF00FF;     // slot 5, the title's top
constexpr std::uint32_t CentreColour = 0x0000FFFF;   // slot 6
constexpr std::uint32_t StripColour = 0xFF0000FF;    // slot 4, the title's bottom

class TimelineTest : public ::testing::Test {
protected:
    TestGLContext gl;

    TimelineTest();
    ~TimelineTest() override;

    // One frame as the frame tick runs it: the song's position, a clear, opaque white, then the show
    // with the clock at the given tick count.
    void RunFrame(int order, int row, std::uint32_t ticks);

    bool AllWhite() const;
};
