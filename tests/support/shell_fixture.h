// Sets the show's window and GL context up as WinMain does, on the offline backend, and tears it all down after.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the virtual clock on without running the message loop; the sound renders with it.
    static void AdvanceClock(std::uint64_t ms);
    // Starts the sound system and plays the fixture module (10 ms per row) from the current time.
    static void PlayFixtureSong();

    HWND window = nullptr;
};

// The fixture module: 9 orders of one 64-row pattern, 10 ms per row.
std::string FixtureSongPath();
