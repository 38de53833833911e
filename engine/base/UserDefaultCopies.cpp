/*
 * Recognises, orders and names the copies of the store file that stand beside it, and keeps the
 * one-line note that names a trouble's first copy. A name found in the folder is split into stamp
 * and number, its file's head is parsed for the store's root, and the sorted list serves both to
 * pick out the store's own copies and to choose a name that sorts after the last one. No state is
 * kept between calls: each answer reflects the disk at that moment.
 */
#include "engine/base/UserDefaultCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>

#include <pugixml.hpp>

#include "engine/base/UserDefaultFile.h"
#include "engine/base/UserDefaultFolder.h"

namespace cocos2d::userdefault {

namespace {

constexpr size_t kStampLength = 15;  // "<date>-<time>": "YYYYMMDD-HHMMSS"
// How much of a file is read to tell whether it is a store: the declaration and the root's
// start tag take some fifty bytes.
constexpr size_t kStoreHeadBytes = 4096;
constexpr const char* kFirstCopyNoteSuffix = ".first-copy";
// A note longer than any name of a copy is none.
constexpr size_t kFirstCopyNoteBytes = 256;

// The length check comes first, so a text that is too short answers false and no iterator passes
// its end.
bool allDigits(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return false;
    return std::all_of(text.begin() + static_cast<ptrdiff_t>(from), text.begin() + static_cast<ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The decimal number after `number`, however many digits it takes.
std::string nextNumber(std::string number) {
    // Adds one on the text itself, carrying from the right, so no length overflows: "129" becomes
    // "130", while "99" turns to "00" and leaves the loop to become "100".
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return number;
        }
        *digit = '0';
    }
    return '1' + number;
}

// Up to `limit` bytes of the head of a regular file, not through a link; empty when it is
// none or cannot be read.
std::string headOfRegularFile(const std::string& path, size_t limit) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a pipe
    // that has no writer. The type is then checked on the open descriptor, so it is that of the
    // very file being read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string head(limit, '\0');
    size_t got = 0;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < head.size()) {
            const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    head.resize(got);
    return head;
}

// Whether `file` is a regular file of a copy's name, `rest` being what follows the copies'
// infix ("<date>-<time>", then "-<n>" for the n-th copy of a second); `copy` is filled in.
bool fileOfCopyName(const std::string& rest, const std::string& file, KeptCopy& copy) {
    const bool stamped = allDigits(rest, 0, 8) && rest.size() >= kStampLength && rest[8] == '-' &&
                         allDigits(rest, 9, 6);
    // Counts what follows the stamp and its dash: "20240102-030405-12" has 18 characters and gives
    // 2, a bare stamp gives 0. A stamp with only a trailing dash also gives 0, but its length is
    // not the stamp's, so it is refused below.
    const size_t digits = rest.size() - std::min(rest.size(), kStampLength + 1);
    // A leading zero is refused because copies are ordered by the length of their number first,
    // which is right only without padding.
    const bool numbered = digits > 0 && rest[kStampLength] == '-' && rest[kStampLength + 1] != '0' &&
                          allDigits(rest, kStampLength + 1, digits);
    struct stat st;
    if (!stamped || (rest.size() != kStampLength && !numbered) || ::lstat(file.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    copy = KeptCopy{rest.substr(0, kStampLength), numbered ? rest.substr(kStampLength + 1) : "1", file,
                    readsAsStore(file)};
    return true;
}

}  // namespace

bool readsAsStore(const std::string& path) {
    const std::string head = headOfRegularFile(path, kStoreHeadBytes);
    // A head cut inside an entry still gives the elements before the cut.
    pugi::xml_document doc;
    doc.load_buffer(head.data(), head.size());
    // An empty or unreadable head leaves no root element; pugixml then gives an empty name, which
    // does not match.
    return std::strcmp(doc.document_element().name(), kRoot) == 0;
}

std::vector<KeptCopy> filesOfCopyNames(const std::string& storePath) {
    std::vector<KeptCopy> files;
    forEachNameBeside(storePath, kAsideInfix, [&files](const std::string& rest, const std::string& file) {
        KeptCopy copy;
        if (fileOfCopyName(rest, file, copy)) files.push_back(std::move(copy));
    });
    // The folder may list names in any order, while freeAsideName takes the last element as the
    // newest.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<KeptCopy> keptCopies(const std::vector<KeptCopy>& files) {
    std::vector<KeptCopy> copies;
    std::copy_if(files.begin(), files.end(), std::back_inserter(copies),
                 [](const KeptCopy& file) { return file.store; });
    return copies;
}

bool isKeptCopyName(const std::string& storePath, const std::string& name) {
    const std::string prefix = fileName(storePath) + kAsideInfix;
    KeptCopy copy;
    // The prefix test must come first: it proves the name long enough for the substr below.
    return name.compare(0, prefix.size(), prefix) == 0 && name.find('/') == std::string::npos &&
           fileOfCopyName(name.substr(prefix.size()), folderOf(storePath) + "/" + name, copy) && copy.store;
}

std::string freeAsideName(const std::string& storePath, const std::vector<KeptCopy>& copies) {
    char now[32];
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::strftime(now, sizeof(now), "%Y%m%d-%H%M%S", &local);
    std::string stamp = now;
    std::string number = "1";
    // Stamps have a fixed width, so comparing text compares times. If the last copy is number 9 of
    // 20240102-030405 and the clock gives that second or an earlier one, the new name keeps that
    // stamp and ends in "-10".
    if (!copies.empty() && copies.back().stamp >= stamp) {
        stamp = copies.back().stamp;
        number = nextNumber(copies.back().number);
    }
    const std::string base = storePath + kAsideInfix + stamp;
    std::string name = number == "1" ? base : base + "-" + number;
    // The list may lack something that holds the name, such as a folder; lstat sees that too, and
    // even a dangling link, so the number rises until the name is free.
    struct stat st;
    while (::lstat(name.c_str(), &st) == 0) name = base + "-" + (number = nextNumber(number));
    return name;
}

std::string firstCopyNotePath(const std::string& storePath) { return storePath + kFirstCopyNoteSuffix; }

std::string readFirstCopyNote(const std::string& storePath, std::string& why) {
    const std::string path = firstCopyNotePath(storePath);
    struct stat st;
    why.clear();
    if (::lstat(path.c_str(), &st) != 0) {
        // A note that does not exist is the ordinary case and leaves the reason empty.
        if (errno != ENOENT) why = std::strerror(errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? kFolderInItsPlace : "it is not a regular file";
        return {};
    }
    // Asks for one byte over the limit, so that a note that is too long shows by its size.
    const std::string note = headOfRegularFile(path, kFirstCopyNoteBytes + 1);
    const size_t end = note.find('\n');
    if (note.size() > kFirstCopyNoteBytes) {
        why = "it is longer than any name of a copy";
        return {};
    }
    const std::string name = note.substr(0, end);
    const std::string prefix = fileName(storePath) + kAsideInfix;
    // Without its line end the note may be cut short, so even a plausible name is refused. Only
    // the form is checked here, not whether the copy exists.
    if (end == std::string::npos || name.compare(0, prefix.size(), prefix) != 0 ||
        name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
        why = "it holds no name of a copy";
        return {};
    }
    return name;
}

bool writeFirstCopyNote(const std::string& storePath, const std::string& name) {
    // The reader takes the line end as proof that the name is whole.
    return replaceFile(storePath, firstCopyNotePath(storePath), name + "\n");
}

void removeFirstCopyNote(const std::string& storePath) {
    const std::string path = firstCopyNotePath(storePath);
    struct stat st;
    // A folder or link in the note's place stays, and the folder is synced only once the name is
    // really gone.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
        syncFolder(folderOf(path));
}

}  // namespace cocos2d::userdefault
