#include "engine/base/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/base/UserDefaultCopies.h"
#include "engine/base/UserDefaultFile.h"
#include "engine/base/UserDefaultFolder.h"
#include "engine/platform/FileAccess.h"

namespace cocos2d {

using namespace userdefault;

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kDefaultFolder = "ZQPlayer";

UserDefault* s_instance = nullptr;
size_t s_fileSizeLimit = zq::limits::kMaxStoreBytes;

UserDefault::SaveStepWatch& saveStepWatch() {
    static UserDefault::SaveStepWatch watch;
    return watch;
}

void reachStep(UserDefault::SaveStep step) {
    if (saveStepWatch()) saveStepWatch()(step);
}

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

static_assert(UserDefault::kCopiesKeptAside >= 2, "the first copy of a trouble and the one being kept are two");

constexpr const char* kFirstCopyKeyPrefix = "KeptAside-first-";
// Where the store itself names its trouble's first copy, beside the note: the one outlasts
// what becomes of the other.
constexpr const char* kFirstCopyKey = "KeptAside-first-copy";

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

// Whether a text reads whole as a number: what a typed read of a value takes as good.
bool readsAsInteger(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && errno == 0;
}

bool readsAsBool(const std::string& text) { return text == "true" || text == "false"; }

bool isNotEmpty(const std::string& text) { return !text.empty(); }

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

void UserDefault::setSaveStepWatch(SaveStepWatch watch) { saveStepWatch() = std::move(watch); }

size_t UserDefault::fileSizeLimit() { return s_fileSizeLimit; }

UserDefault::UserDefault(std::string path)
    : _path(std::move(path)), _fileBytes(userdefault::frameBytes()), _fileSizeLimit(s_fileSizeLimit) {}

// The file is kept under a name of its own before anything is written over it. A file
// within the store's size limit is copied: a file of its own, which nothing later written
// into the store can reach (a copy brought back over the store by hand writes into the store's
// file alone), while the store's file stays in place until the save replaces it. Anything
// else (a folder or a pipe in the store's place, a file past the limit) is renamed. The oldest
// copies kept before go first, so that there are never more than kCopiesKeptAside, never the
// first copy of a trouble that goes on (see the class comment); when one of them cannot go,
// none is added and nothing is saved over the file, which is so kept where it is. A copy that
// begins a trouble is named in the note before it is made.
bool UserDefault::keepFileAside() {
    struct stat st;
    if (::lstat(_path.c_str(), &st) != 0) {
        if (errno != ENOENT) return failSave(_path, std::strerror(errno));
        _keepAsideBecause.clear();  // nothing to keep
        return true;
    }
    const std::vector<KeptCopy> files = filesOfCopyNames(_path);
    const std::vector<KeptCopy> copies = keptCopies(files);
    // A first copy the player removed holds nothing any more.
    const auto isFirst = [&](const KeptCopy& copy) { return fileName(copy.path) == _firstCopy; };
    if (std::none_of(copies.begin(), copies.end(), isFirst)) _firstCopy.clear();
    const bool holdsProgress = readsAsStore(_path);
    // Such a copy is never counted nor removed: only so many are made.
    const size_t holdingNoStore = files.size() - copies.size();
    if (!holdsProgress && holdingNoStore >= kCopiesKeptAside) {
        zqLog("[UserDefault] the store file (%s) is not kept aside but saved over: nothing of it reads as a store, "
              "and %zu files of a copy's name that hold no store are there already: %s",
              _keepAsideBecause.c_str(), holdingNoStore, _path.c_str());
        _keepAsideBecause.clear();
        return true;
    }
    // The copies that may go, oldest first: every one but the trouble's first.
    std::vector<const KeptCopy*> order;
    for (const KeptCopy& copy : copies)
        if (fileName(copy.path) != _firstCopy) order.push_back(&copy);
    const size_t removing = copies.size() - std::min(copies.size(), kCopiesKeptAside - 1);
    for (size_t i = 0; i < removing; ++i) {
        const std::string& path = order[i]->path;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            zqLog("[UserDefault] the store file (%s) is not kept aside, so nothing is saved over it: the oldest copy "
                  "kept before cannot be removed (%s): %s",
                  _keepAsideBecause.c_str(), std::strerror(errno), path.c_str());
            return failSave(path, std::strerror(errno));
        }
        zqLog("[UserDefault] the oldest copy of the store file kept aside is removed (at most %zu are kept): %s",
              kCopiesKeptAside, path.c_str());
    }
    // So that the log says why a copy older than one removed stays.
    const auto first = std::find_if(copies.begin(), copies.end(), isFirst);
    if (removing > 0 && first != copies.end() && *first < *order[removing - 1])
        zqLog("[UserDefault] a copy of the store file kept aside stays, older than one removed: it is the first of a "
              "trouble that goes on, and holds the store from before it: %s",
              first->path.c_str());
    const std::string aside = freeAsideName(_path, copies);
    const bool beginsTrouble = _firstCopy.empty() && holdsProgress;
    if (beginsTrouble && !writeFirstCopyNote(_path, fileName(aside))) {
        const std::string why = whyNotWritten(firstCopyNotePath(_path), errno);
        zqLog("[UserDefault] the store file (%s) is not kept aside, so nothing is saved over it: the note of the "
              "copy that would hold it cannot be written (%s): %s",
              _keepAsideBecause.c_str(), why.c_str(), firstCopyNotePath(_path).c_str());
        return failSave(firstCopyNotePath(_path), why);
    }
    if (beginsTrouble) {
        _noteOnDisk = fileName(aside);
        _noteStands = true;
        reachStep(SaveStep::kNoteWritten);
    }
    const bool copied = S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= _fileSizeLimit;
    const bool madeCopy =
        copied ? copyFile(_path, _path, aside) : ::rename(_path.c_str(), aside.c_str()) == 0;
    if (!madeCopy && errno == ENOENT) {  // gone meanwhile: nothing left to keep
        _keepAsideBecause.clear();
        return true;
    }
    if (!madeCopy) {
        zqLog("[UserDefault] the store file (%s) cannot be kept aside (%s), so nothing is saved over it: %s",
              _keepAsideBecause.c_str(), std::strerror(errno), _path.c_str());
        return failSave(aside, std::strerror(errno));
    }
    reachStep(SaveStep::kCopyMade);
    zqLog("[UserDefault] the store file (%s) is kept as %s", _keepAsideBecause.c_str(), aside.c_str());
    if (beginsTrouble) {
        _firstCopy = fileName(aside);
        zqLog("[UserDefault] the copy holds the store from before a trouble, and stays while the trouble goes on: %s",
              aside.c_str());
    }
    _keepAsideBecause.clear();
    return true;
}

bool UserDefault::noteFirstCopy() {
    if (_firstCopy.empty() || _firstCopy == _noteOnDisk) return true;
    if (!userdefault::writeFirstCopyNote(_path, _firstCopy)) {
        const std::string why = whyNotWritten(firstCopyNotePath(_path), errno);
        zqLog("[UserDefault] the store is not saved: the note of the copy that holds the store from before a trouble "
              "cannot be written (%s): %s",
              why.c_str(), firstCopyNotePath(_path).c_str());
        return failSave(firstCopyNotePath(_path), why);
    }
    _noteOnDisk = _firstCopy;
    _noteStands = true;
    return true;
}

// The store names the first copy under its own key too, written at every save while a trouble
// goes on: a note removed or damaged by hand then costs nothing. Stores of earlier builds named
// it under keys of the same head: those are read alike, and replaced by the one key.
void UserDefault::takeFirstCopyNamedInTheStore() {
    const std::string prefix = kFirstCopyKeyPrefix;
    std::vector<std::string> keys;
    for (auto it = _values.lower_bound(prefix); it != _values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        keys.push_back(it->first);
    for (const std::string& key : keys) {
        const std::string name = getStringForKey(key.c_str());
        if (_firstCopy.empty() && isKeptCopyName(_path, name)) {
            _firstCopy = name;
            zqLog("[UserDefault] the store names the copy that holds the store from before a trouble, which no note "
                  "beside it names: %s/%s",
                  folderOf(_path).c_str(), name.c_str());
        }
        erase(key);
    }
}

void UserDefault::nameFirstCopyInTheStore() {
    if (_firstCopy.empty())
        erase(kFirstCopyKey);
    else if (getStringForKey(kFirstCopyKey) != _firstCopy)
        setStringForKey(kFirstCopyKey, _firstCopy);
}

bool UserDefault::failSave(const std::string& path, const std::string& why) {
    _saveFailure = {path, why};
    return false;
}

// A save of an earlier build made a copy as a second name of the store's file, and replaced
// the store's file only after: cut short between the two, it left them one file, and what is
// then written into the store (a copy brought back over it by hand) would reach the copy too.
// The store's file is made anew from its own bytes; the copy keeps its name and bytes.
void UserDefault::separateFromCopies() {
    struct stat store;
    if (::lstat(_path.c_str(), &store) != 0 || !S_ISREG(store.st_mode) || store.st_nlink < 2 ||
        static_cast<size_t>(store.st_size) > _fileSizeLimit)
        return;
    for (const KeptCopy& copy : filesOfCopyNames(_path)) {
        struct stat st;
        if (::lstat(copy.path.c_str(), &st) != 0 || st.st_dev != store.st_dev || st.st_ino != store.st_ino) continue;
        if (copyFile(_path, _path, _path))
            zqLog("[UserDefault] the store file and a copy kept aside were one file (a save was cut short), and are "
                  "two now: %s",
                  copy.path.c_str());
        else
            zqLog("[UserDefault] the store file and a copy kept aside are one file (a save was cut short), and "
                  "cannot be made two (%s): %s",
                  std::strerror(errno), copy.path.c_str());
        return;
    }
}

void UserDefault::takeAsFirstCopy(const std::string& path) {
    if (!_firstCopy.empty() || path.empty()) return;
    _firstCopy = fileName(path);
    zqLog("[UserDefault] a copy kept aside before holds the store from before a trouble, and stays while the trouble "
          "goes on: %s",
          path.c_str());
}

void UserDefault::endTrouble() {
    if (_firstCopy.empty()) return;
    zqLog("[UserDefault] the trouble is over: its first copy is kept aside as any other: %s/%s",
          folderOf(_path).c_str(), _firstCopy.c_str());
    _firstCopy.clear();
}

// A copy smaller than the value cannot hold it (escapes only lengthen a value), and is not
// read. Each copy read is read within the store's size limit, as the store itself is.
std::string UserDefault::keptAsideCopyHolding(const char* key, const std::string& value) const {
    if (!key) return {};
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
                return copy.path;
        }
    }
    return {};
}

// The note is read whatever became of the file: a trouble outlasts a store removed or
// damaged past reading. A note that is there but names no copy is told, and the store's own
// key is read in its place.
void UserDefault::load() {
    removeAbandonedTemporaryFiles(_path);
    separateFromCopies();
    std::string why;
    _noteOnDisk = readFirstCopyNote(_path, why);
    _noteStands = !_noteOnDisk.empty() || !why.empty();
    if (!_noteOnDisk.empty() && isKeptCopyName(_path, _noteOnDisk))
        _firstCopy = _noteOnDisk;
    else if (!_noteOnDisk.empty())
        why = "no copy of its name is kept aside";
    if (!why.empty())
        zqLog("[UserDefault] the note beside the store names no copy the player can read (%s): %s", why.c_str(),
              firstCopyNotePath(_path).c_str());
    readFile();
    takeFirstCopyNamedInTheStore();
}

void UserDefault::readFile() {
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
        _fileReadSound = true;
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
    zqLog("[UserDefault] the store file is damaged (%s); %zu entries could be read, and the file is kept aside at "
          "the next save: %s",
          why.c_str(), entriesKept, _path.c_str());
}

void UserDefault::keepFileAsideAtNextFlush(const std::string& why) {
    // A damaged file is kept aside anyway, and says so.
    if (!_keepAsideBecause.empty()) return;
    _keepAsideBecause = why;
    zqLog("[UserDefault] the store file is kept aside at the next save (%s): %s", why.c_str(), _path.c_str());
}

bool UserDefault::deleteValueForKey(const char* key) {
    if (!key || _values.count(key) == 0) return false;
    erase(key);
    return true;
}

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
        return failSave(_path, "the store is larger than its limit");
    }
    const std::string folder = _path.substr(0, _path.find_last_of('/'));
    if (!makeFolders(folder)) {
        const std::string why = std::strerror(errno);
        zqLog("[UserDefault] cannot create the store folder: %s", folder.c_str());
        return failSave(folder, why);
    }
    // Before anything is written over the file: it is kept aside, and the copy that holds the
    // store from before a trouble is named in the note and in the store.
    if (!_keepAsideBecause.empty() && !keepFileAside()) return false;
    if (!noteFirstCopy()) return false;
    nameFirstCopyInTheStore();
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
        ok = writer.ok() && ::fsync(fd) == 0;
        if (ok) reachStep(SaveStep::kFileWrittenNotRenamed);
        ok = ok && ::rename(temporary.c_str(), _path.c_str()) == 0;
    }
    const int savedErrno = pastLimit ? EFBIG : errno;
    if (fd >= 0) {
        if (!ok) ::unlink(temporary.c_str());
        ::close(fd);
    }
    if (!ok) {
        const std::string why = whyNotWritten(_path, savedErrno);
        zqLog("[UserDefault] saving the store failed (%s): %s", why.c_str(), _path.c_str());
        return failSave(_path, why);
    }
    syncFolder(folder);
    _saveFailure = {};
    // Only once the file no longer needs it: a trouble over leaves no note, nor one that
    // names nothing.
    if (_firstCopy.empty() && _noteStands) {
        removeFirstCopyNote(_path);
        struct stat st;
        _noteStands = ::lstat(firstCopyNotePath(_path).c_str(), &st) == 0;
        _noteOnDisk.clear();
    }
    return true;
}

}  // namespace cocos2d
