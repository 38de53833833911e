#pragma once

#include <map>
#include <string>
#include <vector>

namespace cocos2d {

// The player's small persistent store: text values under text keys, in the XML file
// UserDefault.xml. The file lives in $ZQ_USER_DATA_DIR when that is set, else in
// $XDG_DATA_HOME (default ~/.local/share) under a folder named after the application.
//
// Values change in memory; flush() writes them all: to a temporary file of its own name
// that is synced and then renamed over the old one, so a crash or kill during a save
// leaves either the old or the new file, never a broken one. Keys are stored as attribute
// values, so any text works as a key. A save holds a lock on its temporary file; the
// temporary files of saves that were killed are removed when the store is next read.
//
// A key the file gives more than once reads as its last value; the typed reads take the
// last of its values that reads as their type.
//
// A damaged store file (cut short, not XML, another root, not a regular file, too large)
// never costs the player's progress: the entries that can still be read are kept (of a
// file over the size limit, those within it), and at the next flush the file itself is
// first kept aside as "UserDefault.xml.damaged-<time>" (logged with its path). Nothing is
// written over it when it cannot be kept.
//
// The file is never written larger than its reader takes (the size limit): a value that
// would carry it past the limit is refused with a log line, and the value stored before
// stays, in memory and so on disk. The store keeps a running count of the bytes its file
// takes, so a set costs the size of its own entry, not of the whole store.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the shared store; the next getInstance reads the file again.
    static void destroyInstance();
    // The folder name under the data folder: the game's application name, made safe as a
    // file name. Takes effect at the next getInstance that reads the file.
    static void setApplicationName(const std::string& name);
    static std::string getXMLFilePath();
    // The most bytes the file may hold, read or written: zq::limits::kMaxStoreBytes. Tests
    // lower it; it takes effect for the store read next.
    static void setFileSizeLimit(size_t bytes);
    static size_t fileSizeLimit();

    // Missing keys answer "", 0 and false (or the given default).
    std::string getStringForKey(const char* key) const { return getStringForKey(key, ""); }
    std::string getStringForKey(const char* key, const std::string& defaultValue) const;
    int getIntegerForKey(const char* key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue) const;
    bool getBoolForKey(const char* key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue) const;

    // Whether the value is stored: false when it would carry the file past the size limit.
    bool setStringForKey(const char* key, const std::string& value);
    bool setIntegerForKey(const char* key, int value);
    bool setBoolForKey(const char* key, bool value);

    // Writes every value to the file; false (and a log line) when that fails.
    bool flush();

    // How many values the store holds: a bound for counts read from it.
    size_t entryCount() const { return _values.size(); }

private:
    explicit UserDefault(std::string path);
    void load();
    void markDamaged(const char* why, size_t entriesKept);
    // The key's value, or when it does not read as `good` the latest earlier value of the
    // same key in the file that does (else the value itself); null for a missing key.
    const std::string* lastGoodValue(const char* key, bool (*good)(const std::string&)) const;
    bool keepDamagedFileAside();
    // The bytes the key's entries take in the file (its earlier values too); 0 when missing.
    size_t storedBytes(const std::string& key) const;

    std::string _path;
    std::map<std::string, std::string> _values;
    // Keys the file gave more than once: their values before the last, in file order, so
    // that a later value of the wrong kind does not cost an earlier good one. Dropped for a
    // key once it is set.
    std::map<std::string, std::vector<std::string>> _earlierValues;
    // The file on disk was damaged when read and has not been kept aside yet.
    bool _damaged = false;
    // What a flush writes now, in bytes (see userdefault::frameBytes).
    size_t _fileBytes = 0;
    size_t _fileSizeLimit = 0;
};

}  // namespace cocos2d
