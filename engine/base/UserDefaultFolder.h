#pragma once

#include <dirent.h>

#include <string>

namespace cocos2d::userdefault {

// How the store writes into its folder without ever leaving a file half written: every file
// it writes is first a temporary file of a name of its own beside the store, written, synced
// and then renamed over the old one.

// Makes the folder and those above it, each readable by the user alone; false on failure.
bool makeFolders(const std::string& path);
// Syncs the folder, so that a rename in it lasts through a crash.
void syncFolder(const std::string& folder);
bool writeAll(int fd, const char* data, size_t size);
// A temporary file beside the store file `storePath`, of a name of its own, opened and
// locked: a save holds the lock from the file's making to its rename, so that a temporary
// file nobody holds is known for what a killed save left. -1 (errno set) on failure.
int openTemporaryFile(const std::string& storePath, std::string& temporary);
// Removes the temporary files that killed saves left beside the store file.
void removeAbandonedTemporaryFiles(const std::string& storePath);
// Writes the bytes as the whole file at `path`, through a temporary file renamed over it and
// the folder synced: the file holds the old bytes or the new ones, never a part.
bool replaceFile(const std::string& storePath, const std::string& path, const std::string& bytes);

// Copies the regular file `from` to `to` beside the store file `storePath`: through a
// temporary file, written, synced and renamed, so that `to` holds all of `from` or is not
// there. The two are two files from then on: what is written into one never reaches the
// other. False (errno set) on failure, `to` untouched.
bool copyFile(const std::string& storePath, const std::string& from, const std::string& to);

// Why the file at `path` could not be written, `error` being the failure's errno: a folder
// standing in its place is named as such, in the words the player reads.
std::string whyNotWritten(const std::string& path, int error);
constexpr const char* kFolderInItsPlace = "a folder stands in its place";

std::string fileName(const std::string& path);
std::string folderOf(const std::string& path);

// Calls visit(rest, path) for each entry of the store file's folder whose name is the file's
// own name followed by `infix`, with what follows the infix.
template <class Visit>
void forEachNameBeside(const std::string& storePath, const std::string& infix, Visit visit) {
    const std::string folder = folderOf(storePath);
    const std::string prefix = fileName(storePath) + infix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) visit(name.substr(prefix.size()), folder + "/" + name);
    }
    ::closedir(dir);
}

}  // namespace cocos2d::userdefault
