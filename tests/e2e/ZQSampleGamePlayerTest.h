#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>

#include "tests/engine/TempFolder.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

// What every end-to-end test of the sample game starts from: a private Xvfb, the sample
// game written into a fresh folder, and the real player started there (its standard output
// and error in player.out and player.err, its progress under user/, no sound device), then
// found as a window on the screen.
class ZQSampleGamePlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { stopPlayer(); }

    void startPlayer();
    // The whole process group: a message box runs in a process of its own.
    void stopPlayer();
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit);
    // Fills `window` with the player's window place; false until the window is there.
    bool findWindow();

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    zqsample::WindowPlace window;
};
