#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// A damaged store file (cut short, not XML, another root, not a regular file, too large, a
// key written more than once) never costs the player's progress: the entries that can
// still be read are kept (of a file over the size limit, those within it), and at the next
// flush the file itself is first kept aside as "UserDefault.xml.damaged-<date>-<time>"
// (logged with its path). Nothing is written over it when it cannot be kept. So is a sound
// file that holds a value its reader could not take back, when the reader asks. A copy's
// name sorts after those of the copies kept before it, so the names tell which is the oldest.
// A copy is a file of its own, never a second name of the store's file: what is later written
// into the store (a copy brought back over it by hand) reaches no copy. A save of an earlier
// build that was cut short may have left the two one file: the next read makes them two.
//
// Only the store's own copies are counted and removed: files of the copies' name whose head
// reads as a store file (the store's root element, also in a copy cut short). Anything else
// beside the store is never touched, whatever its name.
//
// A trouble begins at a read that finds the progress in the file at risk: the file is
// damaged, or its reader could not take a value back and will write another over it
// (keepFileAsideAtNextFlush). What stays, whatever the starts that follow (damaged again,
// no file at all, a copy brought back over the file by hand): the store as it stood when the
// trouble began, the progress from before it, is on disk, in the file or in a copy, until
// its reader ends the trouble (endTrouble: a later start read the file sound and took its
// value back). The copy that holds it is the trouble's first copy: the copy kept at the
// trouble's first flush, or one kept before that holds it already (takeAsFirstCopy). Its
// name is kept in a note beside the file (see UserDefaultCopies.h), written before anything
// is saved over the file, and in the file itself under "KeptAside-first-copy" at every save
// while the trouble goes on: each outlasts what may become of the other (a note removed or
// damaged by hand; a store removed or replaced). A note that is there but names no copy the
// player can read is told in the log. The first copy is never removed while the trouble goes
// on.
// At most kCopiesKeptAside copies are kept, the first copy among them: before another is
// made, the oldest of the others go. A file of which nothing reads as a store (no store root)
// holds no progress and cannot be told from a file the player never made: it is no first
// copy, and it is kept aside only while fewer than kCopiesKeptAside such files of the
// copies' name are there, else it is saved over, with a log line. Earlier builds named the
// first copy inside the store, under the keys "KeptAside-first-<kind>": such a key is read
// as the store's own key, and replaced by it.
//
// Of a key written more than once, a read takes the last copy that is not empty and reads
// as what is asked (text, number, flag), else the last copy; from then on that copy is the
// key's only value, so that the next save writes what was read. A flush writes each key
// once, those never read with the last copy that is not empty.
//
// The file is never written larger than its reader takes (the size limit): a value that
// would carry it past the limit is refused with a log line, and the value stored before
// stays, in memory and so on disk. The store keeps a running count of the bytes its file
// takes, so a set costs the size of its own entry, not of the whole store.
class UserDefault {
public:
    // The most copies of the file kept aside at once, damaged or asked for alike: a store of
    // tens of megabytes kept at every start would fill the disk.
    static constexpr size_t kCopiesKeptAside = 3;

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

    // Missing keys answer "", 0 and false (or the given default). A read settles a key
    // written more than once (see above).
    std::string getStringForKey(const char* key) { return getStringForKey(key, ""); }
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    int getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue);
    bool getBoolForKey(const char* key) { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue);

    // Whether the value is stored: false when it would carry the file past the size limit.
    bool setStringForKey(const char* key, const std::string& value);
    // Whether a value of `leastBytes` bytes or more, none of them zero, may still be stored
    // under the key: false, with the refusal's log line, when even the cheapest value of that
    // length would carry the file past the size limit. A text known to be too long by its
    // length alone is so refused before it is made.
    bool mayHoldValueOf(const char* key, size_t leastBytes) const;
    bool setIntegerForKey(const char* key, int value);
    bool setBoolForKey(const char* key, bool value);
    // Takes the key out of the store; false when it was not there.
    bool deleteValueForKey(const char* key);

    // Whether the file was there and read sound: whole, one store, each key once.
    bool fileReadSound() const { return _fileReadSound; }
    // Keeps the file as it is on disk aside at the next flush, as a damaged file is, logged
    // with why: a value read from it that its reader could not take back (a settings text the
    // scripts failed to take) is about to be written over, and the file holds the only copy.
    // Unless a trouble goes on, the copy is its first.
    void keepFileAsideAtNextFlush(const std::string& why);
    // Whether the file on disk is kept aside at the next flush (damaged, or asked for).
    bool keepsFileAsideAtNextFlush() const { return !_keepAsideBecause.empty(); }
    // The name of the first copy of the trouble that goes on; empty when none does.
    const std::string& firstCopyOfTrouble() const { return _firstCopy; }
    // A trouble begins whose progress a copy kept before holds already (its path): that copy
    // is its first. No-op while a trouble goes on: its own first copy holds what came before.
    void takeAsFirstCopy(const std::string& path);
    // The trouble is over (its reader read the file sound and took its value back): its first
    // copy is one like any other from now on, and the note goes at the next flush.
    void endTrouble();
    // The path of the oldest copy kept aside, in this run or an earlier one, that holds the
    // value under the key; empty when none does: a value kept once need not be kept again.
    std::string keptAsideCopyHolding(const char* key, const std::string& value) const;

    // Writes every value to the file; false (and a log line) when that fails.
    bool flush();
    // What stopped the last flush: the file that could not be written (the store's, a copy's,
    // the note's, the folder) and why, in words; empty after a flush that succeeded.
    struct SaveFailure {
        std::string path;
        std::string why;
    };
    const SaveFailure& lastSaveFailure() const { return _saveFailure; }

    // The steps of a save, in their order: the note naming a copy that begins a trouble is
    // written, the copy is made (these two only in a save that keeps the file aside), the new
    // file is written (not yet renamed over the old one). Tests stop a save at one of them, as
    // a kill would.
    enum class SaveStep : uint8_t { kNoteWritten, kCopyMade, kFileWrittenNotRenamed };
    using SaveStepWatch = std::function<void(SaveStep)>;
    // Called at each step of every save from now on; an empty function removes it.
    static void setSaveStepWatch(SaveStepWatch watch);

    // How many values the store holds: a bound for counts read from it.
    size_t entryCount() const { return _values.size(); }

private:
    explicit UserDefault(std::string path);
    void load();
    void markDamaged(const std::string& why, size_t entriesKept);
    // The key's value, null for a missing key. Of a key the file gave more than once, the
    // last copy that `good` takes (else the last copy), which becomes its only value.
    const std::string* settledValue(const char* key, bool (*good)(const std::string&));
    // Reads the file into the store; marks it damaged when it is.
    void readFile();
    bool keepFileAside();
    // Takes the first copy that the store names under its own key, when the note named none,
    // and drops the key until the next flush writes it again.
    void takeFirstCopyNamedInTheStore();
    // Writes the first copy's name under the store's own key, or drops the key when no
    // trouble goes on.
    void nameFirstCopyInTheStore();
    // Makes the store's file one of its own again when a cut-short save left it one file with a
    // copy.
    void separateFromCopies();
    // Keeps what stopped a flush; false.
    bool failSave(const std::string& path, const std::string& why);
    // Brings the note beside the file in line with the trouble: false when it cannot be
    // written, and then nothing may be saved over the file.
    bool noteFirstCopy();
    // Takes the key and its value out of the store; no-op for a missing key.
    void erase(const std::string& key);
    // The bytes the key's entries take in the file (its earlier copies too); 0 when missing.
    size_t storedBytes(const std::string& key) const;
    // Whether an entry of `added` bytes in place of the key's may be stored; logs a refusal,
    // of a value of `valueBytes` bytes (`atLeast`: of a value that long or longer).
    bool mayReplace(const char* key, size_t added, size_t valueBytes, bool atLeast) const;

    std::string _path;
    std::map<std::string, std::string> _values;
    // Keys the file gave more than once, until they are read, set or flushed: their copies
    // before the last, in file order, so that a later copy that is empty or of the wrong kind
    // does not cost an earlier good one.
    std::map<std::string, std::vector<std::string>> _earlierValues;
    // Why the file on disk is to be kept aside at the next flush (it was damaged when read,
    // or its reader asked); empty when it is not, or once it has been.
    std::string _keepAsideBecause;
    bool _fileReadSound = false;
    // The name of the trouble's first copy (empty when no trouble goes on), and the name the
    // note beside the file gives (empty when there is none).
    std::string _firstCopy;
    std::string _noteOnDisk;
    // Whether anything stands in the note's place (a note, junk, a folder).
    bool _noteStands = false;
    SaveFailure _saveFailure;
    // What a flush writes now, in bytes (see userdefault::frameBytes).
    size_t _fileBytes = 0;
    size_t _fileSizeLimit = 0;
};

}  // namespace cocos2d
