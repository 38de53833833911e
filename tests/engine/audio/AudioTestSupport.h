#pragma once

#include "app/ZQLog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-audio-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

private:
    std::filesystem::path path_;
};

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
