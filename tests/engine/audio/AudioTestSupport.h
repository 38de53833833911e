#pragma once

#include "common/ZQLog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Collects the debug log's lines while it lives.
class LogCapture {
public:
    LogCapture()
    {
        zqSetLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { zqSetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& text) const
    {
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string all() const
    {
        std::string joined;
        for (const std::string& line : lines_)
            joined += line + "\n";
        return joined;
    }

private:
    std::vector<std::string> lines_;
};

// Both engines end after every test, so each test opens the sound device afresh and sees
// the backend its environment asks for.
class AudioFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        cocos2d::experimental::AudioEngine::end();
        CocosDenshion::SimpleAudioEngine::end();
    }
};

// One finish callback's arrivals.
struct FinishRecord {
    int calls = 0;
    int audioId = -1;
    std::string path;

    cocos2d::experimental::AudioEngine::FinishCallback callback()
    {
        return [this](int id, const std::string& filePath) {
            ++calls;
            audioId = id;
            path = filePath;
        };
    }
};
