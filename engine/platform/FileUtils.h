#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/FileAccess.h"

namespace cocos2d {

// File access. Relative paths are taken from the process's working folder, which holds
// "data/", "Default.png" and "icon.ico". Files are always read as bytes, whatever open
// mode a caller names: the data files are binary on every platform. Every read goes
// through readRegularFile: only regular files within a size limit, and of relative names
// only those that stay in the game folder by their letters (links are followed wherever
// they lead; see FileAccess.h), refusals logged.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Old name of getInstance.
    static FileUtils* sharedFileUtils() { return getInstance(); }

    // Absolute path of an existing regular file; empty when there is none (or when a
    // relative name climbs out of the game folder, which is logged). `why`, when given,
    // learns what the look found: kRead with a path, else why there is none.
    std::string fullPathForFilename(const std::string& filename, FileReadStatus* why = nullptr) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // The whole file, when it is a regular file of at most `limit` bytes; see FileAccess.h.
    FileReadStatus readFile(const std::string& filename, std::vector<uint8_t>& bytes,
                            std::size_t limit = zq::limits::kMaxFileBytes) const;
    // The path a file name stands for, whether or not a file is there: an absolute name as it
    // is, a relative one in the game folder in its normal form; empty for a relative name
    // that climbs out, which stands for no file of the game.
    std::string resolvePath(const std::string& filename) const;

    // A resource that a game file names (an atlas's image, a font's page), relative to the
    // folder of that file: its path when it stays inside the game folder, else empty. The
    // game folder is the working folder; for a file that lies outside it, that file's own
    // folder. Absolute names and names that climb out ("../../etc") are refused, by their
    // letters alone: links on the way are followed wherever they lead.
    std::string resolveResourceName(const std::string& referencingFile, const std::string& name) const;

    // The whole file in a buffer from malloc that the caller frees; *size is its length.
    // Null with *size 0 when the file is missing or unreadable (an empty file too).
    unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;
    // The whole file; empty when missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    bool removeFile(const std::string& filename) const;

private:
    FileUtils() = default;
};

}  // namespace cocos2d
