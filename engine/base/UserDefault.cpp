#include "engine/base/UserDefault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include <pugixml.hpp>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/base/UserDefaultFile.h"
#include "engine/platform/FileAccess.h"

namespace cocos2d {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kDefaultFolder = "ZQPlayer";

UserDefault* s_instance = nullptr;
size_t s_fileSizeLimit = zq::limits::kMaxStoreBytes;

std::string& applicationName() {
    static std::string name = kDefaultFolder;
    return name;
}

// Characters that cannot or should not appear in a folder name become '_'; names that
// would mean something else ("", ".", "..") fall back to the default.
std::string safeFolderName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name) {
        bool bad = c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", static_cast<char>(c)) != nullptr;
        safe += bad ? '_' : static_cast<char>(c);
    }
    size_t begin = safe.find_first_not_of(" .");
    size_t end = safe.find_last_not_of(" .");
    safe = begin == std::string::npos ? std::string() : safe.substr(begin, end - begin + 1);
    return safe.empty() ? std::string(kDefaultFolder) : safe;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string storeFolder() {
    std::string overridden = env("ZQ_USER_DATA_DIR");
    if (!overridden.empty()) return overridden;
    std::string base = env("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = env("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/" + safeFolderName(applicationName());
}

bool makeFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Whether the tag that starts at `start` is closed (by its '>') before `end`.
bool tagEndsBefore(const std::vector<uint8_t>& text, ptrdiff_t start, ptrdiff_t end) {
    if (start < 0 || end <= start) return false;
    for (size_t i = static_cast<size_t>(start); i < text.size() && i < static_cast<size_t>(end); ++i)
        if (text[i] == '>') return true;
    return false;
}

// Whether an entry of a file's bytes was read whole: of a damaged file only those whose whole
// tag was read count, so that a value cut short is never taken for the stored one.
bool readWhole(const std::vector<uint8_t>& bytes, const pugi::xml_node& entry, const pugi::xml_parse_result& result) {
    return result || tagEndsBefore(bytes, entry.offset_debug(), result.offset);
}

static_assert(UserDefault::kCopiesKeptAside > 0, "the copy being kept is one of them");

constexpr const char* kAsideInfix = ".damaged-";
constexpr size_t kStampLength = 15;  // "<date>-<time>": "YYYYMMDD-HHMMSS"
// The store's own entries, "<prefix><trouble>": the file name of the first copy kept in a
// trouble that goes on. Before the keys a game's store holds (its numbered and settings
// entries), so that a file cut short keeps them longest.
constexpr const char* kFirstCopyKeyPrefix = "KeptAside-first-";
// How much of a file is read to tell whether it is a store: the declaration and the root's
// start tag take some fifty bytes.
constexpr size_t kStoreHeadBytes = 4096;

// Calls visit(name, path) for each entry of the store file's folder whose name is the file's
// own name followed by `infix`.
template <class Visit>
void forEachNameBeside(const std::string& path, const std::string& infix, Visit visit) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = path.substr(0, slash);
    const std::string prefix = path.substr(slash + 1) + infix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) visit(name.substr(prefix.size()), folder + "/" + name);
    }
    ::closedir(dir);
}

bool allDigits(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return false;
    return std::all_of(text.begin() + static_cast<ptrdiff_t>(from), text.begin() + static_cast<ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whether the head of the file reads as a store file: its first element is the store's root,
// as in every file the store writes, and in a copy of one cut short or damaged after its
// first bytes. Only a regular file is read, and only its head.
bool readsAsStore(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    std::vector<char> head(kStoreHeadBytes);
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
    // A head cut inside an entry still gives the elements before the cut.
    pugi::xml_document doc;
    doc.load_buffer(head.data(), got);
    return std::strcmp(doc.document_element().name(), userdefault::kRoot) == 0;
}

// A file beside the store of a copy's name: "<file>.damaged-<date>-<time>", and "-<n>" after
// the name of the n-th copy kept in the same second.
struct KeptCopy {
    std::string stamp;
    unsigned long number = 1;
    std::string path;
    // Whether it reads as a store file: only such a file is one of the store's own copies.
    bool store = false;
    bool operator<(const KeptCopy& other) const {
        return stamp != other.stamp ? stamp < other.stamp : number < other.number;
    }
};

// The regular files of a copy's name beside the store file, in the order of their names.
// Anything else of a like name, or a folder kept aside in the place of the store file, is
// none of them.
std::vector<KeptCopy> filesOfCopyNames(const std::string& path) {
    std::vector<KeptCopy> files;
    forEachNameBeside(path, kAsideInfix, [&files](const std::string& rest, const std::string& file) {
        const bool stamped = allDigits(rest, 0, 8) && rest.size() >= kStampLength && rest[8] == '-' &&
                             allDigits(rest, 9, 6);
        const size_t digits = rest.size() - std::min(rest.size(), kStampLength + 1);
        const bool numbered = digits > 0 && digits <= 9 && rest[kStampLength] == '-' && rest[kStampLength + 1] != '0' &&
                              allDigits(rest, kStampLength + 1, digits);
        struct stat st;
        if (!stamped || (rest.size() != kStampLength && !numbered) || ::lstat(file.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            return;
        KeptCopy copy{rest.substr(0, kStampLength), 1, file, readsAsStore(file)};
        if (numbered) copy.number = std::stoul(rest.substr(kStampLength + 1));
        files.push_back(std::move(copy));
    });
    std::sort(files.begin(), files.end());
    return files;
}

// The store's own copies kept aside, oldest first (the order of their names): the files of
// a copy's name that read as a store file.
std::vector<KeptCopy> keptCopies(const std::vector<KeptCopy>& files) {
    std::vector<KeptCopy> copies;
    std::copy_if(files.begin(), files.end(), std::back_inserter(copies),
                 [](const KeptCopy& file) { return file.store; });
    return copies;
}

// A name beside the store file that no file has yet, "<file>.damaged-<date>-<time>", which
// sorts after every copy kept before: numbered after a copy of the same second, and after
// one whose name gives a later time (the clock was put back), under that one's time. So the
// names alone tell which copy is the oldest, however quickly copies are kept.
std::string freeAsideName(const std::string& path, const std::vector<KeptCopy>& copies) {
    char now[32];
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::strftime(now, sizeof(now), "%Y%m%d-%H%M%S", &local);
    std::string stamp = now;
    unsigned long number = 1;
    if (!copies.empty() && copies.back().stamp >= stamp) {
        stamp = copies.back().stamp;
        number = copies.back().number + 1;
    }
    const std::string base = path + kAsideInfix + stamp;
    std::string name = number == 1 ? base : base + "-" + std::to_string(number);
    struct stat st;
    while (::lstat(name.c_str(), &st) == 0) name = base + "-" + std::to_string(++number);
    return name;
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes a document straight into the file, in the document's own chunks: a large store is
// never copied whole into memory on its way out. Past the limit it stops and fails: a file
// its reader would cut is never made, should the running count of the store ever be wrong.
class FileWriter final : public pugi::xml_writer {
public:
    FileWriter(int fd, size_t limit) : m_fd(fd), m_limit(limit) {}
    void write(const void* data, size_t size) override {
        m_written += size;
        m_ok = m_ok && m_written <= m_limit && writeAll(m_fd, static_cast<const char*>(data), size);
    }
    bool ok() const { return m_ok; }
    bool pastLimit() const { return m_written > m_limit; }

private:
    int m_fd;
    size_t m_limit;
    size_t m_written = 0;
    bool m_ok = true;
};

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";

// Whether a text reads whole as a number: what a typed read of a value takes as good.
bool readsAsInteger(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && errno == 0;
}

bool readsAsBool(const std::string& text) { return text == "true" || text == "false"; }

bool isNotEmpty(const std::string& text) { return !text.empty(); }

// A save holds a lock on its temporary file from its making to its rename: a temporary
// file that nobody holds is what a killed save left, and goes. Only regular files of the
// temporary name are looked at, and only the one still under that name is removed.
void removeAbandonedTemporaryFiles(const std::string& path) {
    const size_t randomPart = std::strlen(kTemporarySuffix) - std::strlen(".tmp-");
    forEachNameBeside(path, ".tmp-", [randomPart](const std::string& rest, const std::string& file) {
        if (rest.size() != randomPart) return;
        struct stat named;
        if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return;
        struct stat opened;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    });
}

// A temporary file of a name of its own, locked (see above). One that a starting player
// took for abandoned between its making and its locking is gone by then: another is made.
int openTemporaryFile(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = path + kTemporarySuffix;
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) return -1;
        // A file system without locks: the file is used unlocked.
        if (::flock(fd, LOCK_EX) != 0) return fd;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        s_instance = new UserDefault(getXMLFilePath());
        s_instance->load();
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void UserDefault::setApplicationName(const std::string& name) { applicationName() = name; }

std::string UserDefault::getXMLFilePath() { return storeFolder() + "/" + kFileName; }

void UserDefault::setFileSizeLimit(size_t bytes) { s_fileSizeLimit = bytes; }

size_t UserDefault::fileSizeLimit() { return s_fileSizeLimit; }

UserDefault::UserDefault(std::string path)
    : _path(std::move(path)), _fileBytes(userdefault::frameBytes()), _fileSizeLimit(s_fileSizeLimit) {}

// The file gets a name of its own before anything is written over it: a second link when
// the file system has them (the store path is then replaced atomically as always), else a
// rename. The oldest copies kept before go first, so that there are never more than
// kCopiesKeptAside, the first copies of troubles that go on last (see the class comment);
// when one of them cannot go, none is added and nothing is saved over the file, which is so
// kept where it is.
bool UserDefault::keepFileAside() {
    struct stat st;
    if (::lstat(_path.c_str(), &st) != 0 && errno == ENOENT) {  // nothing to keep
        _keepAsideBecause.clear();
        _keepAsideFor.clear();
        return true;
    }
    const std::vector<KeptCopy> files = filesOfCopyNames(_path);
    const std::vector<KeptCopy> copies = keptCopies(files);
    // Such a copy is never counted nor removed: only so many are made.
    const size_t holdingNoStore = files.size() - copies.size();
    if (!readsAsStore(_path) && holdingNoStore >= kCopiesKeptAside) {
        zqLog("[UserDefault] the store file (%s) is not kept aside but saved over: nothing of it reads as a store, "
              "and %zu files of a copy's name that hold no store are there already: %s",
              _keepAsideBecause.c_str(), holdingNoStore, _path.c_str());
        _keepAsideBecause.clear();
        _keepAsideFor.clear();
        return true;
    }
    const std::map<std::string, std::string> firsts = firstCopiesOfTroubles();
    // The copies that may go, oldest first: those that are no trouble's first, then the others.
    std::vector<const KeptCopy*> order;
    for (const bool first : {false, true})
        for (const KeptCopy& copy : copies)
            if (firsts.count(fileName(copy.path)) == first) order.push_back(&copy);
    const size_t removing = copies.size() - std::min(copies.size(), kCopiesKeptAside - 1);
    for (size_t i = 0; i < removing; ++i) {
        const std::string& path = order[i]->path;
        const auto first = firsts.find(fileName(path));
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            zqLog("[UserDefault] the store file (%s) is not kept aside, so nothing is saved over it: the oldest copy "
                  "kept before cannot be removed (%s): %s",
                  _keepAsideBecause.c_str(), std::strerror(errno), path.c_str());
            return false;
        }
        if (first == firsts.end())
            zqLog("[UserDefault] the oldest copy of the store file kept aside is removed (at most %zu are kept): %s",
                  kCopiesKeptAside, path.c_str());
        else
            zqLog("[UserDefault] the oldest copy of the store file kept aside is removed (at most %zu are kept), "
                  "though it is the first of a trouble that goes on (%s): every copy kept is such a first: %s",
                  kCopiesKeptAside, first->second.c_str(), path.c_str());
    }
    // The first copies passed over, so that the log says why a copy older than one removed stays.
    const KeptCopy* newestRemoved = nullptr;
    for (size_t i = 0; i < removing; ++i)
        if (!newestRemoved || *newestRemoved < *order[i]) newestRemoved = order[i];
    for (size_t i = removing; i < order.size() && newestRemoved; ++i) {
        const auto first = firsts.find(fileName(order[i]->path));
        if (first != firsts.end() && *order[i] < *newestRemoved)
            zqLog("[UserDefault] a copy of the store file kept aside stays, older than one removed: it is the first "
                  "of a trouble that goes on (%s), and holds the store from before it: %s",
                  first->second.c_str(), order[i]->path.c_str());
    }
    const std::string aside = freeAsideName(_path, copies);
    const bool madeCopy = ::link(_path.c_str(), aside.c_str()) == 0 ||
                          (errno != EEXIST && errno != ENOENT && ::rename(_path.c_str(), aside.c_str()) == 0);
    if (!madeCopy && errno == ENOENT) {  // gone meanwhile: nothing left to keep
        _keepAsideBecause.clear();
        _keepAsideFor.clear();
        return true;
    }
    if (!madeCopy) {
        zqLog("[UserDefault] the store file (%s) cannot be kept aside (%s), so nothing is saved over it: %s",
              _keepAsideBecause.c_str(), std::strerror(errno), _path.c_str());
        return false;
    }
    zqLog("[UserDefault] the store file (%s) is kept as %s", _keepAsideBecause.c_str(), aside.c_str());
    rememberFirstCopy(fileName(aside));
    _keepAsideBecause.clear();
    _keepAsideFor.clear();
    return true;
}

// By the names the store keeps under its keys of troubles: a name of no copy there matches
// none (the copy was removed, by the player or as the oldest when every copy was a first).
std::map<std::string, std::string> UserDefault::firstCopiesOfTroubles() {
    const std::string prefix = kFirstCopyKeyPrefix;
    std::map<std::string, std::string> firsts;
    for (auto it = _values.lower_bound(prefix); it != _values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        std::string& troubles = firsts[getStringForKey(it->first.c_str())];
        troubles += (troubles.empty() ? "" : ", ") + it->first.substr(prefix.size());
    }
    return firsts;
}

// Written with the store in the very flush that keeps the copy, so that the next start reads
// it from the file it finds. A trouble whose first copy is still there goes on.
void UserDefault::rememberFirstCopy(const std::string& name) {
    const std::string folder = _path.substr(0, _path.find_last_of('/') + 1);
    const std::string copyPrefix = fileName(_path) + kAsideInfix;
    for (const std::string& trouble : _keepAsideFor) {
        const std::string key = kFirstCopyKeyPrefix + trouble;
        const std::string first = getStringForKey(key.c_str());
        struct stat st;
        if (first != name && first.compare(0, copyPrefix.size(), copyPrefix) == 0 &&
            first.find('/') == std::string::npos && ::lstat((folder + first).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode)) {
            zqLog("[UserDefault] the trouble (%s) goes on: its first copy stays, %s%s", trouble.c_str(), folder.c_str(),
                  first.c_str());
            continue;
        }
        if (!setStringForKey(key.c_str(), name))
            zqLog("[UserDefault] the copy is not remembered as the first of its trouble (%s): the store has no room "
                  "for its name",
                  trouble.c_str());
    }
}

// A copy smaller than the value cannot hold it (escapes only lengthen a value), and is not
// read. Each copy read is read within the store's size limit, as the store itself is.
bool UserDefault::keptAsideCopyHolds(const char* key, const std::string& value) const {
    if (!key) return false;
    for (const KeptCopy& copy : keptCopies(filesOfCopyNames(_path))) {
        struct stat st;
        if (::lstat(copy.path.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) < value.size()) continue;
        std::vector<uint8_t> bytes;
        const FileReadStatus status = readRegularFileHead(copy.path, bytes, _fileSizeLimit);
        if (status != FileReadStatus::kRead && status != FileReadStatus::kTooLarge) continue;
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
        for (pugi::xml_node entry = doc.child(userdefault::kRoot).child(userdefault::kEntry); entry;
             entry = entry.next_sibling(userdefault::kEntry)) {
            if (std::strcmp(entry.attribute("key").value(), key) == 0 && readWhole(bytes, entry, result) &&
                value == entry.attribute("value").value())
                return true;
        }
    }
    return false;
}

void UserDefault::load() {
    removeAbandonedTemporaryFiles(_path);
    std::vector<uint8_t> bytes;
    // A store over the size limit still gives the entries its head holds.
    const FileReadStatus status = readRegularFileHead(_path, bytes, _fileSizeLimit);
    if (status == FileReadStatus::kMissing) return;  // no store yet: empty
    if (status != FileReadStatus::kRead && status != FileReadStatus::kTooLarge) {
        markDamaged(describeFileReadStatus(status), 0);
        return;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    size_t keysWrittenAgain = 0;
    pugi::xml_node root = doc.child(userdefault::kRoot);
    // A damaged file keeps what it holds before the damage. An entry without a value is no
    // value at all.
    for (pugi::xml_node entry = root.child(userdefault::kEntry); entry; entry = entry.next_sibling(userdefault::kEntry)) {
        pugi::xml_attribute key = entry.attribute("key");
        pugi::xml_attribute value = entry.attribute("value");
        if (!key || !value || !readWhole(bytes, entry, result)) continue;
        _fileBytes += userdefault::entryBytes(key.value(), value.value());
        auto [it, added] = _values.emplace(key.value(), value.value());
        if (!added) {
            std::vector<std::string>& earlier = _earlierValues[it->first];
            keysWrittenAgain += earlier.empty();
            earlier.push_back(std::move(it->second));
            it->second = value.value();
        }
    }
    // No writer of this store gives a key twice: a file that does was damaged elsewhere, and
    // its copies may disagree (a later one empty), so the file is kept as it was.
    if (status == FileReadStatus::kTooLarge)
        markDamaged("larger than the store's limit; its head was read", _values.size());
    else if (!result || !root)
        markDamaged(result ? "no store root" : result.description(), _values.size());
    else if (keysWrittenAgain > 0)
        markDamaged(std::to_string(keysWrittenAgain) + " keys written more than once", _values.size());
    else
        endTrouble(kDamagedTrouble);  // read sound
}

const std::string* UserDefault::settledValue(const char* key, bool (*good)(const std::string&)) {
    auto it = key ? _values.find(key) : _values.end();
    if (it == _values.end()) return nullptr;
    auto earlier = _earlierValues.find(it->first);
    if (earlier == _earlierValues.end()) return &it->second;
    const size_t bytes = storedBytes(it->first);
    if (!good(it->second)) {
        auto copy = std::find_if(earlier->second.rbegin(), earlier->second.rend(), good);
        if (copy != earlier->second.rend()) it->second = std::move(*copy);
    }
    _earlierValues.erase(earlier);
    _fileBytes -= bytes - userdefault::entryBytes(it->first, it->second);
    return &it->second;
}

void UserDefault::markDamaged(const std::string& why, size_t entriesKept) {
    _keepAsideBecause = "damaged";
    _keepAsideFor.insert(kDamagedTrouble);
    zqLog("[UserDefault] the store file is damaged (%s); %zu entries could be read, and the file is kept aside at "
          "the next save: %s",
          why.c_str(), entriesKept, _path.c_str());
}

void UserDefault::keepFileAsideAtNextFlush(const std::string& trouble, const std::string& why) {
    _keepAsideFor.insert(trouble);
    // A damaged file is kept aside anyway, and says so.
    if (!_keepAsideBecause.empty()) return;
    _keepAsideBecause = why;
    zqLog("[UserDefault] the store file is kept aside at the next save (%s): %s", why.c_str(), _path.c_str());
}

void UserDefault::endTrouble(const std::string& trouble) { erase(kFirstCopyKeyPrefix + trouble); }

void UserDefault::erase(const std::string& key) {
    if (_values.count(key) == 0) return;
    _fileBytes -= storedBytes(key);
    _values.erase(key);
    _earlierValues.erase(key);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string* text = settledValue(key, isNotEmpty);
    return text ? *text : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* text = settledValue(key, readsAsInteger);
    if (!text) return defaultValue;
    // A number beyond int stops at its bound.
    const long long value = std::strtoll(text->c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* text = settledValue(key, readsAsBool);
    return text ? *text == "true" : defaultValue;
}

size_t UserDefault::storedBytes(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return 0;
    size_t bytes = userdefault::entryBytes(key, it->second);
    auto earlier = _earlierValues.find(key);
    if (earlier != _earlierValues.end())
        for (const std::string& value : earlier->second) bytes += userdefault::entryBytes(key, value);
    return bytes;
}

// A value that makes the file no larger is always taken, even in a store that came from a
// file its writer would lay out larger than the limit: shrinking it only helps.
bool UserDefault::mayReplace(const char* key, size_t added, size_t valueBytes, bool atLeast) const {
    const size_t replaced = storedBytes(key);
    const size_t fileBytes = _fileBytes - replaced + added;
    if (added <= replaced || fileBytes <= _fileSizeLimit) return true;
    const char* bound = atLeast ? "at least " : "";
    zqLog("[UserDefault] a value of %s%zu bytes for %s is refused: the store would take %s%zu bytes, past its limit "
          "of %zu; the value stored before is kept",
          bound, valueBytes, key, bound, fileBytes, _fileSizeLimit);
    return false;
}

bool UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) return false;
    const size_t added = userdefault::entryBytes(key, value);
    if (!mayReplace(key, added, value.size(), false)) return false;
    _fileBytes = _fileBytes - storedBytes(key) + added;
    _values[key] = value;
    _earlierValues.erase(key);
    return true;
}

bool UserDefault::mayHoldValueOf(const char* key, size_t leastBytes) const {
    return key && mayReplace(key, userdefault::leastEntryBytes(key, leastBytes), leastBytes, true);
}

bool UserDefault::setIntegerForKey(const char* key, int value) { return setStringForKey(key, std::to_string(value)); }

bool UserDefault::setBoolForKey(const char* key, bool value) {
    return setStringForKey(key, value ? "true" : "false");
}

bool UserDefault::flush() {
    // Each key is written once: keys given more than once and never read take their last
    // copy that is not empty, as a read of their text would.
    while (!_earlierValues.empty()) settledValue(_earlierValues.begin()->first.c_str(), isNotEmpty);
    // Only a store read from a file laid out tighter than this writer lays it out can be
    // past the limit here: the file stays as it is, and reads as it did.
    if (_fileBytes > _fileSizeLimit) {
        zqLog("[UserDefault] the store would take %zu bytes, past its limit of %zu, and is not saved: %s", _fileBytes,
              _fileSizeLimit, _path.c_str());
        return false;
    }
    const std::string folder = _path.substr(0, _path.find_last_of('/'));
    if (!makeFolders(folder)) {
        zqLog("[UserDefault] cannot create the store folder: %s", folder.c_str());
        return false;
    }
    // Before the document is made: keeping the file aside may name the copy in the store.
    if (!_keepAsideBecause.empty() && !keepFileAside()) return false;
    pugi::xml_document doc;
    pugi::xml_node root = userdefault::startDocument(doc);
    for (const auto& entry : _values) userdefault::appendEntry(root, entry.first, entry.second);
    // A name of its own per save: two copies of a game saving at once, or a stale
    // temporary file or folder of an earlier run, never get in the way. The file stays open
    // (and locked) until it has its final name.
    std::string temporary;
    int fd = openTemporaryFile(_path, temporary);
    bool ok = fd >= 0;
    bool pastLimit = false;
    if (ok) {
        FileWriter writer(fd, _fileSizeLimit);
        userdefault::saveDocument(doc, writer);
        pastLimit = writer.pastLimit();
        ok = writer.ok() && ::fsync(fd) == 0 && ::rename(temporary.c_str(), _path.c_str()) == 0;
    }
    const int savedErrno = pastLimit ? EFBIG : errno;
    if (fd >= 0) {
        if (!ok) ::unlink(temporary.c_str());
        ::close(fd);
    }
    if (!ok) {
        zqLog("[UserDefault] saving the store failed (%s): %s", std::strerror(savedErrno), _path.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace cocos2d
