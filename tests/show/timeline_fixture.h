// A GL context with test pictures in every filled slot and the show back at its start values, the camera placed.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"

// Solid colours of the pictures, as TestGLContext::PixelAt reports them.
constexpr std::uint32_t LogoColour = 0x00FF00FF;     // LogoSlot, the title's top
constexpr std::uint32_t CentreColour = 0x0000FFFF;   // ZpkSlot, the title's centre
constexpr std::uint32_t StripColour = 0xFF0000FF;    // KolvoSlot, the title's bottom

class TimelineTest : public ::testing::Test {
protected:
    TestGLContext gl;

    TimelineTest();
    ~TimelineTest() override;

    // One frame as the frame tick draws it, from a reading of this order, row and tick count.
    void RunFrame(int order, int row, std::uint32_t ticks);

    bool AllWhite() const;
};
