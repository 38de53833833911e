#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQWorkCount.h"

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
    kOutsideGameFolder,  // the name leads out of the folder it is taken from
};

// Names that a game's data gives (its data files, pictures, sounds, an atlas's image, a
// font's page, a material library) are taken from the game folder, the working folder, or
// from the folder of the game file that names them. Such a name is judged by its letters
// alone: an absolute name, or one whose ".." climbs above the folder it is taken from, is
// refused wherever it would lead. Links are followed wherever they lead, unlooked at: a data
// folder on another disk or a packaged install is the game's own, and no script reaches a
// file, so a link carries nothing out.
//
// The name as a path below its folder, lexically normal ("data/./a/../b.png" gives
// "data/b.png"): a name means what its letters say, also after a linked folder. Empty when
// the name is empty, absolute, or climbs out.
std::string nameWithinFolder(const std::string& name);

// The one check of such a name, made before it is turned into a full path or opened: kRead
// when it stays in the game folder, else kOutsideGameFolder, logged. Every reader here makes
// it on a relative name; an absolute path is the program's own (its store, a path made from
// a name already judged, a file a test names) and passes.
FileReadStatus checkGameFileName(const std::string& path);

FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes,
                               std::size_t limit = zq::limits::kMaxFileBytes);

// As readRegularFile, but a file over the limit gives its first `limit` bytes (and
// kTooLarge): for formats whose head is still worth reading.
FileReadStatus readRegularFileHead(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit);

// The bytes the two readers above have read, over the whole process, on any thread: a file
// refused by its size leaves it as it was.
const ZQWorkCount& bytesReadFromFiles();

// The same checks without reading: for files that a library opens by path itself.
FileReadStatus checkRegularFile(const std::string& path, std::size_t limit = zq::limits::kMaxFileBytes);

// What stands at a path, looked at without opening it and without a log line: the one check
// of whether a file is there, for every caller that passes over a missing file. kMissing only
// when nothing is (no entry, or a link that leads nowhere); kRead for a regular file (not
// read); kNotRegular for a folder, a pipe, a socket or a device; kFailed when the system
// cannot look (a link loop, a folder on the way that may not be searched or that is a file).
// A file that is there but cannot be had is so named, with its cause, never taken for
// missing. A relative name is judged as readRegularFile judges it (kOutsideGameFolder).
FileReadStatus lookAtFile(const std::string& path);

// A few words for a log line: "missing", "not a regular file", ...
const char* describeFileReadStatus(FileReadStatus status);

// The cause of a refused or failed read in words for the player, to follow the file's name
// ("... is not a regular file (a folder, a pipe or a device stands in its place)"); for a
// file the system would not read, the system's own reason ("cannot be read: Permission
// denied"), or the folder on its way that is none ("cannot be read: scripts is not a
// folder"), which the log line of a failed read names too.
std::string explainFileReadStatus(FileReadStatus status, const std::string& path);

}  // namespace cocos2d
