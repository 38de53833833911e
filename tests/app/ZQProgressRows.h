#pragma once

// The player's progress from before a trouble, kept whatever the order of the starts that
// follow: rows of starts of the real player over one game and one store folder, and the rules
// that must hold after every start. The same rows are played in process (the player's own
// entry in a process of its own per start) and with the built player in a window; only the
// way a start is run differs.
//
// A trouble begins at a start that finds the store damaged (but still a store), or whose
// scripts cannot take the stored settings text back. What must hold after every start:
//
// 1. The store as it stood when the trouble began (the bytes of a damaged store; the settings
//    text the scripts could not take back) is on disk, in the store or in a copy kept aside,
//    until a later start reads a sound store whose text the game's own JSONToSettings took
//    back (or, in a game with no scripts at all, reads a sound store).
// 2. At most three of the store's own copies are kept aside, and no more copies of files of
//    which nothing reads than there may be.
// 3. Files the player did not make (a stranger's file of a copy's name) are left as they are.
// 4. Every save is written; only a folder in the place of the note that names the first copy
//    may stop one, and then the log and the box name that note. The box that tells of a text
//    the scripts could not take back opens once, and names a file that holds that text when
//    it opens.
// 5. Once a start has ended, the store shares its file with no copy: a copy brought back over
//    the store by hand writes into no other copy.
// 6. A note that is there but names no copy the player can read is told in the log.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zqtest::progress {

// What becomes of the store's folder before a start: its letter in a row of starts.
enum class Before : char {
    kAsLeft = '.',           // the store as the start before left it
    kCut = 'C',              // the store cut short after its settings text
    kWithoutSettings = 'W',  // the store cut short just before its settings text
    kJunk = 'J',             // a file of which nothing reads in the store's place
    kNoStore = 'N',          // the store removed
    kBroughtBack = 'B',      // a copy kept aside copied over the store by hand, as `cp` does
    kStranger = 'F',         // a stranger's file of a copy's name put beside the store
    kNoteFolder = 'D',       // a folder in the place of the note, for this start only
    kNoteRemoved = 'R',      // the note removed by hand
    kNoteDamaged = 'X',      // the note damaged by hand (junk, a NUL, too long, a link, a gone copy)
};

// What the game's start-up scripts are at the start: what JSONToSettings does with the stored
// text, and what the saves' SettingsToJSON gives.
enum class Answer : char {
    kTakeBack = 'a',         // taken back; the saves give a text of this start
    kThrow = 't',            // JSONToSettings throws; the saves give a text of this start
    kOutOfMemory = 'm',      // JSONToSettings runs out of memory; the saves give a text of this start
    kThrowSameText = 's',    // JSONToSettings throws; the saves give the stored text again
    kNoCompile = 'c',        // init.js does not compile: no settings functions at all
    kNoFunction = 'n',       // init.js without JSONToSettings; the saves give a text of this start
    kNoText = 'g',           // taken back; the saves give no text
    kNoScripts = 'e',        // the game has no start-up scripts at all
};

// Where the start's first save that reaches it is stopped, as a kill would: its digit.
enum class Kill : char {
    kNone = '\0',
    kAfterNote = '1',    // the note naming a new first copy is written
    kAfterCopy = '2',    // the copy is made
    kBeforeRename = '3', // the new store is written, not yet renamed over the old one
};

struct Start {
    Before before = Before::kAsLeft;
    Answer answer = Answer::kTakeBack;
    Kill kill = Kill::kNone;
};

// A row of starts written as words: an optional letter of what came before, the answer, and
// an optional digit of a kill: "a t Bt Ct2" is a start that takes the text back, one that
// throws on it, one that throws on a copy brought back, and one that throws on a damaged store
// and is killed once its save has made the copy.
std::vector<Start> startsOf(const std::string& row);
std::string rowOf(const std::vector<Start>& starts);

// A row of `shortest` to `longest` starts drawn from `draw`: half the starts find the store as
// the one before left it. Kills only when the runner can make them.
std::vector<Start> drawRow(std::mt19937& draw, uint32_t shortest, uint32_t longest, bool withKills);

// What a start is asked to be, as its runner gets it.
struct StartPlan {
    size_t number = 0;
    Start start;
    // The store's path, and the settings text its start's scripts fail to take back (none when
    // they take it back or are not asked): the box that tells of it must name a file holding it.
    std::string storePath;
    std::optional<std::string> unreadText;
};

// A box the start opened for the player.
struct Box {
    std::string message;
    // Whether, when it opened, it named a file holding the text the scripts could not take
    // back; unknown where the runner cannot read the box.
    std::optional<bool> namesTheText;
};

// What a start did, as its runner saw it.
struct StartRecord {
    std::vector<std::string> log;
    std::vector<Box> boxes;
    // Stopped at its kill, as the row asked.
    bool killed = false;
    // The player's exit status (unless killed).
    int exitStatus = 0;
};

using StartRunner = std::function<StartRecord(const StartPlan&)>;

// The head of the message of the box that tells of a text the scripts could not take back.
extern const char* const kUnreadSettingsBox;

// Whether a box's message names a file that holds the text now.
bool boxNamesAFileHolding(const std::string& message, const std::string& storePath, const std::string& text);

// The rows over a game folder (the app test game, whose start-up scripts each start writes
// anew) and the store's folder.
class ProgressRows {
public:
    ProgressRows(std::string gameFolder, std::string storeFolder, StartRunner run);

    // Plays the starts over an empty store folder which a good start fills first; empty when
    // every rule held, else what broke, where.
    std::string play(const std::vector<Start>& starts, uint32_t picks);

private:
    std::string store() const;
    std::string note() const;
    std::vector<std::string> filesOfCopyNames() const;
    std::vector<std::string> ownCopies() const;
    bool onDisk() const;
    // Every entry of the store's folder but temporary files, by name: its bytes, or what it is.
    std::map<std::string, std::string> folderContents() const;
    void prepare(const Start& start, size_t number, uint32_t pick);
    void writeScripts(Answer answer, size_t number) const;
    // What broke after the start, or empty.
    std::string brokenRule(const Start& start, const StartPlan& plan, const StartRecord& record) const;

    std::string m_game;
    std::string m_folder;
    StartRunner m_run;
    // What the test knows must still be on disk: the bytes of a damaged store, or a settings
    // text, and the start that began the trouble.
    struct Kept {
        std::optional<std::string> bytes;
        std::optional<std::string> text;
        size_t since = 0;
    };
    std::optional<Kept> m_kept;
    std::vector<std::pair<std::string, std::string>> m_strangers;  // path, bytes
};

// A hand-written row: what it shows, and its starts.
struct NamedRow {
    const char* name;
    const char* starts;
};
// Plays each row afresh; each that breaks a rule fails the test, saying what broke and where.
void expectEachRowKeepsTheProgress(ProgressRows& rows, const std::vector<NamedRow>& named);

// Rows drawn from a fixed seed, as drawRow draws them, each followed by the picks of its copies
// brought back and notes damaged. Only every `parts`-th row from `part` is played, so that
// the rows can be played in parts side by side. The first that breaks a rule fails the test,
// printed to be made a hand-written one.
struct DrawnRows {
    uint32_t seed;
    int count;
    uint32_t shortest, longest;
    bool withKills;
    int part = 0, parts = 1;
};
void expectDrawnRowsKeepTheProgress(ProgressRows& rows, const DrawnRows& drawn);

}  // namespace zqtest::progress
