#pragma once

#include <string>
#include <vector>

namespace cocos2d::userdefault {

// The copies of the store file kept aside beside it, "<file>.damaged-<date>-<time>", and "-<n>"
// after the name of the n-th copy kept in the same second; and the note that names the copy
// holding the progress from before a trouble.

constexpr const char* kAsideInfix = ".damaged-";

// A file beside the store of a copy's name.
struct KeptCopy {
    std::string stamp;
    // The copy's number within its second, in decimal digits without a leading zero ("1" for
    // a name without one): of any length, so that every name the store gives is read back.
    std::string number = "1";
    std::string path;
    // Whether it reads as a store file: only such a file is one of the store's own copies.
    bool store = false;
    bool operator<(const KeptCopy& other) const {
        if (stamp != other.stamp) return stamp < other.stamp;
        if (number.size() != other.number.size()) return number.size() < other.number.size();
        return number < other.number;
    }
};

// Whether the head of the file reads as a store file: its first element is the store's root,
// as in every file the store writes, and in a copy of one cut short or damaged after its
// first bytes. Only a regular file is read, and only its head.
bool readsAsStore(const std::string& path);

// The regular files of a copy's name beside the store file, in the order of their names.
// Anything else of a like name, or a folder kept aside in the place of the store file, is
// none of them.
std::vector<KeptCopy> filesOfCopyNames(const std::string& storePath);

// The store's own copies kept aside, oldest first (the order of their names): the files of
// a copy's name that read as a store file.
std::vector<KeptCopy> keptCopies(const std::vector<KeptCopy>& files);

// Whether the name (not a path) is that of one of the store's own copies there now.
bool isKeptCopyName(const std::string& storePath, const std::string& name);

// A name beside the store file that no file has yet, which sorts after every copy kept
// before: numbered after a copy of the same second, and after one whose name gives a later
// time (the clock was put back), under that one's time. So the names alone tell which copy is
// the oldest, however quickly copies are kept.
std::string freeAsideName(const std::string& storePath, const std::vector<KeptCopy>& copies);

// The note beside the store, "<file>.first-copy": the name of the copy that holds the
// progress from before a trouble that goes on, one line. It lives beside the store, not in
// it, so that it outlasts what may become of the store file: removed, damaged past reading,
// or a copy brought back over it by hand.
std::string firstCopyNotePath(const std::string& storePath);
// The name the note gives; empty when there is no note, or it gives no name of a copy. Then
// `why` says what stands in the note's place instead (empty when nothing does).
std::string readFirstCopyNote(const std::string& storePath, std::string& why);
// The note written anew (whole or not at all), naming the copy; false (errno set) on failure.
bool writeFirstCopyNote(const std::string& storePath, const std::string& name);
// Removes the note; only a regular file of its name is removed.
void removeFirstCopyNote(const std::string& storePath);

}  // namespace cocos2d::userdefault
