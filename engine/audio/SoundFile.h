#pragma once

#include <string>

#include "engine/platform/FileAccess.h"

namespace cocos2d {
namespace audio {

// The one check a backend can make without decoding: the file is there to be read, a
// regular file within the size limit, as the sound device's backend would read it.
inline bool isReadableSoundFile(const std::string& path, std::string& error)
{
    const FileReadStatus status = checkRegularFile(path);
    if (status != FileReadStatus::kRead) {
        error = describeFileReadStatus(status);
        return false;
    }
    return true;
}

} // namespace audio
} // namespace cocos2d
