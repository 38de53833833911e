#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace cocos2d {
namespace audio {

// The one check a backend can make without decoding: the file is there to be read.
inline bool isReadableSoundFile(const std::string& path, std::string& error)
{
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored) || !std::ifstream(path, std::ios::binary)) {
        error = "no readable file";
        return false;
    }
    return true;
}

} // namespace audio
} // namespace cocos2d
