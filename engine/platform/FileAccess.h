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
    kOutsideGameFolder,
};

// The game's files are named relative to the game folder, the working folder. A relative
// path is read only when it still lies in that folder once every link on its way is followed
// (its own and those of the folders it passes, ".." taken as the system takes it): a link to
// /etc/passwd, or a name inside a linked folder elsewhere, is refused as kOutsideGameFolder
// by every reader here, logged. Links that stay inside work as plain files do. Absolute
// paths are the program's own (its store, files a test names) and are not judged by this.
FileReadStatus checkStaysInGameFolder(const std::string& path);

// Whether `path`, with every link on its way followed, lies in `folder` (also resolved).
// True when nothing is there: reading it finds it missing.
bool liesWithin(const std::string& path, const std::string& folder);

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
