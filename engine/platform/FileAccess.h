#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ZQLimits.h"

namespace cocos2d {

// The one way the player reads a file: only a regular file (never a device, a pipe or a
// folder, also not through a link to one; the type is checked before the file is opened)
// and only up to a limit, checked on the opened file itself. A refused or failed read is logged once, naming the file; a missing file is
// not logged, since callers ask for optional files.
enum class FileReadStatus {
    kRead,
    kMissing,
    kNotRegular,  // a device, pipe, socket or folder
    kTooLarge,
    kFailed,  // the system refused to open or read it
};

FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes,
                               std::size_t limit = zq::limits::kMaxFileBytes);

// As readRegularFile, but a file over the limit gives its first `limit` bytes (and
// kTooLarge): for formats whose head is still worth reading.
FileReadStatus readRegularFileHead(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit);

// The same checks without reading: for files that a library opens by path itself.
FileReadStatus checkRegularFile(const std::string& path, std::size_t limit = zq::limits::kMaxFileBytes);

// A few words for a log line: "missing", "not a regular file", ...
const char* describeFileReadStatus(FileReadStatus status);

}  // namespace cocos2d
