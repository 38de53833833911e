/*
 * Plays rows of program starts over one store folder and tells after each start whether the
 * player's progress is still on disk. For each start, play changes the folder through prepare,
 * writes the game's scripts, works out from the store what must survive, runs the start through
 * the given runner and hands the record to brokenRule. What must survive is held in m_kept, which
 * both onDisk and brokenRule read, so it has to be brought up to date before the rules are
 * checked. Rows come as text or from a seeded generator, and the two functions at the end turn a
 * broken rule into a test failure.
 */
#include "tests/app/ZQProgressRows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <utility>

namespace zqtest::progress {

namespace fs = std::filesystem;

// brokenRule counts only boxes whose message begins with these very words, so the text must match
// the start of the player's message.
const char* const kUnreadSettingsBox = "Your saved progress in this game could not be read by the game.";

namespace {

const char* const kStoreName = "UserDefault.xml";
// A stranger's file gets this prefix too, so the name alone does not tell whose file it is;
// ownCopies looks at the contents as well.
const char* const kCopyPrefix = "UserDefault.xml.damaged-";
const char* const kNoteName = "UserDefault.xml.first-copy";
const char* const kSaveFailureBox = "Your progress cannot be saved";
// The log's word for a note that names nothing the player can read.
const char* const kNoteNamesNoCopy = "names no copy the player can read";

// These letters are cast straight to Before, so each must be the value of an enumerator. The '.'
// of kAsLeft is left out because drawRow gives that case its own half of the draws.
constexpr char kBeforeLetters[] = "CWJNBFDRX";
// Lower case here and upper case above keep the two sets apart, which lets startsOf tell a leading
// Before letter from an answer.
constexpr char kAnswerLetters[] = "atmscnge";
constexpr char kKillDigits[] = "123";

bool isBefore(char c) { return c == '.' || std::string(kBeforeLetters).find(c) != std::string::npos; }
bool isKill(char c) { return std::string(kKillDigits).find(c) != std::string::npos; }

// A file that cannot be opened reads as an empty string, the same as an empty file; callers that
// must tell the two apart ask the file system first.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes into the file that is there, as `cp` does: a file that shares its bytes with another
// name is written through both.
void writeInPlace(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string kSettingsEntry = "<entry key=\"SettingsJS\" value=\"";

// The settings text a store file holds in a whole entry; none when it holds none. The texts
// of these rows are the scripts' own, whose only markup is the quote.
std::optional<std::string> settingsTextIn(const std::string& bytes) {
    const size_t at = bytes.find(kSettingsEntry);
    if (at == std::string::npos) return std::nullopt;
    // The value runs from here to the next quote. Quotes inside the text are stored as &quot; and
    // so cannot end it early.
    const size_t from = at + kSettingsEntry.size();
    const size_t end = bytes.find('"', from);
    // With no closing quote, end is npos and is passed on as it is, since npos + 1 would wrap to 0
    // and search from the start of the file. Spaces before the "/>" are allowed; an entry cut off
    // before its "/>" counts as holding no text.
    const size_t close = end == std::string::npos ? end : bytes.find_first_not_of(' ', end + 1);
    if (close == std::string::npos || bytes.compare(close, 2, "/>") != 0) return std::nullopt;
    std::string text = bytes.substr(from, end - from);
    // Each replacement leaves one character at the found place, so the search goes on just behind
    // it: {&quot;start&quot;:1} becomes {"start":1}.
    for (size_t quote = text.find("&quot;"); quote != std::string::npos; quote = text.find("&quot;", quote + 1))
        text.replace(quote, 6, "\"");
    return text;
}

// Equal device and inode numbers mean that both paths lead to one file, by a hard link or, as stat
// follows links, by a symbolic one. A path that is not there makes the answer false.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// kNoText counts because its JSONToSettings returns without an error, though it keeps nothing.
// kNoScripts is in neither this group nor the next, and play handles it by itself.
bool takesBack(Answer answer) { return answer == Answer::kTakeBack || answer == Answer::kNoText; }
// The answers whose JSONToSettings is there but fails on the text. kNoCompile and kNoFunction have
// no such function to call, so they neither begin a trouble over the text nor call for a box.
bool throwsOrRunsOut(Answer answer) {
    return answer == Answer::kThrow || answer == Answer::kOutOfMemory || answer == Answer::kThrowSameText;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The first line saying that a save failed; empty when none does.
std::string saveFailureLine(const StartRecord& record) {
    for (const std::string& line : record.log)
        if (line.find("is not saved") != std::string::npos || line.find("failed") != std::string::npos) return line;
    return {};
}

bool saveFailed(const StartRecord& record) { return !saveFailureLine(record).empty(); }

}  // namespace

std::vector<Start> startsOf(const std::string& row) {
    std::vector<Start> starts;
    std::istringstream words(row);
    for (std::string word; words >> word;) {
        Start start;
        size_t at = 0;
        // A Before letter is taken only when something other than a kill digit follows it. "Ct2"
        // gives kCut, then 't' as the answer and '2' as the kill; in "t2" the first letter is no
        // Before letter, so it is the answer at once. The casts check nothing, so a row must use
        // the letters of the enums.
        if (word.size() > 1 && isBefore(word[0]) && !isKill(word[1])) start.before = static_cast<Before>(word[at++]);
        start.answer = static_cast<Answer>(word[at++]);
        if (at < word.size()) start.kill = static_cast<Kill>(word[at]);
        starts.push_back(start);
    }
    return starts;
}

// The inverse of startsOf: the defaults kAsLeft and kNone are left out, and startsOf fills them in
// again. kNone must not be written, as its value is a NUL character.
std::string rowOf(const std::vector<Start>& starts) {
    std::string row;
    for (const Start& start : starts) {
        if (!row.empty()) row += ' ';
        if (start.before != Before::kAsLeft) row += static_cast<char>(start.before);
        row += static_cast<char>(start.answer);
        if (start.kill != Kill::kNone) row += static_cast<char>(start.kill);
    }
    return row;
}

std::vector<Start> drawRow(std::mt19937& draw, uint32_t shortest, uint32_t longest, bool withKills) {
    // Needs longest to be no less than shortest. With 3 and 6 the remainder is 0 to 3, which gives
    // 3 to 6 starts.
    std::vector<Start> starts(shortest + draw() % (longest - shortest + 1));
    // The array's size counts the closing NUL, which must not be drawn as a letter.
    constexpr uint32_t kBefores = sizeof kBeforeLetters - 1;
    for (Start& start : starts) {
        // Of 18 equally wide values, 0 to 8 mean kAsLeft and 9 to 17 pick a letter: 13 gives index
        // 4, which is 'B'.
        const uint32_t before = draw() % (2 * kBefores);
        start.before = before < kBefores ? Before::kAsLeft : static_cast<Before>(kBeforeLetters[before - kBefores]);
        start.answer = static_cast<Answer>(kAnswerLetters[draw() % (sizeof kAnswerLetters - 1)]);
        // One start in four is killed at one of the steps, where the runner can.
        const uint32_t kill = draw() % 12;
        // The kill number is drawn even when kills are off, so a seed gives the same rows but for
        // the kills either way.
        if (withKills && kill < 3) start.kill = static_cast<Kill>(kKillDigits[kill]);
    }
    return starts;
}

bool boxNamesAFileHolding(const std::string& message, const std::string& storePath, const std::string& text) {
    // The player words the box in one of two ways, depending on whether the text is in the store
    // itself or in a copy beside it. Both patterns must follow the player's wording, as a message
    // that fits neither counts as naming no file.
    static const std::regex inStore("It is kept in the file (.*)\\. Should the game save other settings over "
                                    "it, that file is first kept beside it as a copy named "
                                    "UserDefault\\.xml\\.damaged-<date>-<time>\\.$");
    static const std::regex inCopy("It is kept in a copy of the file (.*) beside it: (.*)\\.$");
    std::smatch match;
    std::string file;
    if (std::regex_search(message, match, inStore) && match[1] == storePath)
        file = storePath;
    else if (std::regex_search(message, match, inCopy) && match[1] == storePath)
        file = match[2];
    // The file is read at the time of the call, so the answer holds only for that moment. A file
    // without a whole settings entry gives no text, which equals no string.
    return !file.empty() && settingsTextIn(bytesOf(file)) == text;
}

ProgressRows::ProgressRows(std::string gameFolder, std::string storeFolder, StartRunner run)
    : m_game(std::move(gameFolder)), m_folder(std::move(storeFolder)), m_run(std::move(run)) {}

std::string ProgressRows::store() const { return m_folder + "/" + kStoreName; }
std::string ProgressRows::note() const { return m_folder + "/" + kNoteName; }

std::vector<std::string> ProgressRows::filesOfCopyNames() const {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(m_folder))
        if (entry.path().filename().string().rfind(kCopyPrefix, 0) == 0) paths.push_back(entry.path());
    // A directory is listed in no set order; sorting lets prepare choose a copy by its index.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A copy of a store cut short still has the opening tag, so it counts here, while a stranger's
// file and a copy of junk do not. Looking for the closing tag would miss the damaged copies.
std::vector<std::string> ProgressRows::ownCopies() const {
    std::vector<std::string> copies;
    for (const std::string& path : filesOfCopyNames())
        if (bytesOf(path).find("<userDefaultRoot") != std::string::npos) copies.push_back(path);
    return copies;
}

std::map<std::string, std::string> ProgressRows::folderContents() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename();
        // A save's temporary file, which the next start removes, is nothing the player keeps.
        if (name.find(".tmp-") != std::string::npos) continue;
        // The link is asked about first because is_directory follows links and would describe the
        // target. The words for links and folders let play compare two whole listings for
        // equality.
        contents[name] = entry.is_symlink()     ? "link to " + fs::read_symlink(entry.path()).string()
                         : entry.is_directory() ? std::string("a folder")
                                                : bytesOf(entry.path());
    }
    return contents;
}

// May be called only while m_kept holds a value. The store and the files of a copy's name are
// searched, whoever made them.
bool ProgressRows::onDisk() const {
    std::vector<std::string> paths = filesOfCopyNames();
    if (fs::exists(store())) paths.push_back(store());
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        const std::string bytes = bytesOf(path);
        // A damaged store must be found byte for byte, while for a settings text any file with
        // that text in a whole entry will do, whatever else it holds.
        return m_kept->bytes ? bytes == *m_kept->bytes : settingsTextIn(bytes) == m_kept->text;
    });
}

void ProgressRows::writeScripts(Answer answer, size_t number) const {
    const std::string folder = m_game + "/scripts";
    // The old scripts go first, so nothing of the start before is left; for kNoScripts the folder
    // itself stays away.
    fs::remove_all(folder);
    if (answer == Answer::kNoScripts) return;
    fs::create_directories(folder);
    // Start 3 gives '{"start":3}'. The number makes each start's text different, so a later save
    // cannot pass for the progress that must be kept.
    const std::string own = "'{\"start\":" + std::to_string(number) + "}'";
    const std::string give = "function SettingsToJSON() { return " + own + "; }\n";
    const std::string refuse = "throw new Error('this game cannot read its settings');";
    std::string script;
    switch (answer) {
        case Answer::kTakeBack:
            script = "var stored;\nfunction JSONToSettings(text) { stored = text; }\n" + give;
            break;
        case Answer::kThrow:
            script = "function JSONToSettings(text) { " + refuse + " }\n" + give;
            break;
        case Answer::kOutOfMemory:
            script = "function JSONToSettings(text) { var all = []; for (;;) all.push(new Array(65536).fill(text)); }\n" +
                     give;
            break;
        case Answer::kThrowSameText:
            // Throws only after storing the text, so the saves write back the very text that was
            // refused. When no text was handed over, stored is undefined and the start's own text
            // is given.
            script = "var stored;\nfunction JSONToSettings(text) { stored = text; " + refuse +
                     " }\nfunction SettingsToJSON() { return stored === undefined ? " + own + " : stored; }\n";
            break;
        case Answer::kNoCompile:
            // The brace of the first function is never closed, so the whole file fails to compile,
            // SettingsToJSON included.
            script = "function JSONToSettings(text) {\n" + give;
            break;
        case Answer::kNoFunction:
            script = give;
            break;
        case Answer::kNoText:
            script = "function JSONToSettings(text) {}\nfunction SettingsToJSON() { return undefined; }\n";
            break;
        case Answer::kNoScripts:
            break;
    }
    std::ofstream(folder + "/init.js", std::ios::binary) << script;
    // Opening the stream is enough to make an empty Event.js.
    std::ofstream(folder + "/Event.js", std::ios::binary);
}

void ProgressRows::prepare(const Start& start, size_t number, uint32_t pick) {
    const std::string bytes = bytesOf(store());
    const std::vector<std::string> copies = ownCopies();
    switch (start.before) {
        case Before::kAsLeft:
            break;
        case Before::kCut:
        case Before::kWithoutSettings: {
            // An empty or absent store has nothing to cut.
            if (bytes.empty()) break;
            const size_t at = bytes.find(kSettingsEntry);
            // Cut inside the entry after the text (a reader may well doubt the last entry
            // before a cut), or before the text; a store without one loses its end.
            const size_t next = at == std::string::npos ? at : bytes.find("<entry", at + 1);
            // kCut keeps the settings entry whole: it ends 10 bytes into the next entry, after
            // "<entry key", or before the closing tag when no entry follows. kWithoutSettings ends
            // where the settings entry would begin.
            const size_t cut = at == std::string::npos                     ? bytes.size() - 5
                               : start.before == Before::kWithoutSettings ? at
                               : next == std::string::npos               ? bytes.find("</userDefaultRoot>")
                                                                          : next + 10;
            writeInPlace(store(), bytes.substr(0, cut));
            break;
        }
        case Before::kJunk:
            // Removing the store first makes the junk a new file. Writing in place would also
            // change a copy that shares its file with the store.
            fs::remove(store());
            std::ofstream(store(), std::ios::binary) << "junk " << number;
            break;
        case Before::kNoStore:
            fs::remove(store());
            break;
        case Before::kBroughtBack:
            // Written in place, so if the store still shared its file with another copy, that copy
            // would be overwritten too and the loss would show in the rules.
            if (!copies.empty()) writeInPlace(store(), bytesOf(copies[pick % copies.size()]));
            break;
        case Before::kStranger: {
            // The start's number keeps the names apart when a row puts down several strangers'
            // files.
            const std::string path = m_folder + "/" + kCopyPrefix + "20200101-000000-" + std::to_string(number);
            const std::string content = "a stranger's file " + std::to_string(number);
            std::ofstream(path, std::ios::binary) << content;
            m_strangers.emplace_back(path, content);
            break;
        }
        case Before::kNoteFolder:
            fs::remove_all(note());
            fs::create_directory(note());
            break;
        case Before::kNoteRemoved:
            fs::remove(note());
            break;
        case Before::kNoteDamaged: {
            const std::string named = bytesOf(note());
            // The first line of the note is the name of the copy; it is empty when there is no
            // note. It is read before the note is removed because three of the damages are built
            // from it.
            const std::string name = named.substr(0, named.find('\n'));
            fs::remove_all(note());
            switch (pick % 5) {
                case 0:
                    std::ofstream(note(), std::ios::binary) << "not a copy of mine\n";
                    break;
                case 1:
                    std::ofstream(note(), std::ios::binary) << name << '\0' << "\n";
                    break;
                case 2:
                    std::ofstream(note(), std::ios::binary) << name << std::string(300, ' ') << "\n";
                    break;
                case 3:
                    // The target is a bare name, so the link leads to a file beside the note. The
                    // store's name stands in when the note named nothing.
                    fs::create_symlink(name.empty() ? std::string(kStoreName) : name, note());
                    break;
                default:
                    // A name of the right form, but of a copy that the folder does not hold.
                    std::ofstream(note(), std::ios::binary) << kCopyPrefix << "19990101-000000\n";
                    break;
            }
            break;
        }
    }
}

std::string ProgressRows::play(const std::vector<Start>& starts, uint32_t picks) {
    for (const auto& entry : fs::directory_iterator(m_folder)) fs::remove_all(entry);
    m_strangers.clear();
    m_kept.reset();
    writeScripts(Answer::kTakeBack, 0);
    // Start 0 fills the store with the text {"start":0}, so the first start of the row has
    // progress to lose.
    const StartRecord first = m_run({0, {Before::kNoStore, Answer::kTakeBack, Kill::kNone}, store(), std::nullopt});
    if (first.exitStatus != 0 || !fs::exists(store())) return "the first start, on no store, saved nothing";
    for (size_t number = 1; number <= starts.size(); ++number) {
        const Start& start = starts[number - 1];
        const std::string where = "at start " + std::to_string(number) + ": ";
        // Each start gets its own bits of picks, shifted by twice its number modulo 16: 6 for
        // start 3, 30 for start 15, 0 again for start 16. The shift stays below the 32 bits of the
        // value.
        prepare(start, number, picks >> (number % 16) * 2);
        writeScripts(start.answer, number);
        // Progress the row itself removed or wrote over is the player's own doing.
        if (m_kept && !onDisk()) m_kept.reset();
        const std::optional<Kept> keptBefore = m_kept;
        const bool there = fs::is_regular_file(store());
        const std::string bytes = there ? bytesOf(store()) : std::string();
        // The store is judged after prepare and before the run, because the start itself may
        // replace it. The closing tag marks a whole store, the opening tag alone a damaged one;
        // junk has neither.
        const bool sound = there && bytes.find("</userDefaultRoot>") != std::string::npos;
        const bool aStore = there && bytes.find("<userDefaultRoot") != std::string::npos;
        const std::optional<std::string> text = settingsTextIn(bytes);
        // A trouble is begun only when none is open, so m_kept stays with the oldest progress. In
        // "t t a" start 1 fails on {"start":0}, which is kept; start 2 fails on {"start":1} and
        // changes nothing; start 3 takes back {"start":2} and ends the trouble.
        if (sound && ((text && takesBack(start.answer)) || start.answer == Answer::kNoScripts))
            m_kept.reset();
        else if (!m_kept && aStore && !sound)
            m_kept = Kept{bytes, std::nullopt, number};
        else if (!m_kept && sound && text && throwsOrRunsOut(start.answer))
            m_kept = Kept{std::nullopt, text, number};

        // A damaged store counts here as well: after kCut the settings entry is still whole, so a
        // throwing script is handed its text and a box is expected.
        const StartPlan plan{number, start, store(), throwsOrRunsOut(start.answer) ? text : std::nullopt};
        const std::map<std::string, std::string> before = folderContents();
        const StartRecord record = m_run(plan);
        // A start that could write nothing (killed before anything of it reached the disk, or
        // whose saves could not be written) left no trace for the next to know it by: the
        // trouble it began or ended did not begin or end.
        if ((record.killed || saveFailed(record)) && folderContents() == before) m_kept = keptBefore;
        // The folder stands in the way for this start only. It goes after the listings are
        // compared, since removing it earlier would look like a change made by the start.
        if (start.before == Before::kNoteFolder) fs::remove_all(note());
        std::string broken = brokenRule(start, plan, record);
        if (!broken.empty()) return where + broken;
    }
    return {};
}

std::string ProgressRows::brokenRule(const Start& start, const StartPlan& plan, const StartRecord& record) const {
    if (m_kept && !onDisk())
        return "the progress from before the trouble of start " + std::to_string(m_kept->since) + " is on disk no more";
    const std::vector<std::string> copies = ownCopies();
    if (copies.size() > 3) return std::to_string(copies.size()) + " copies of the store are kept aside";
    // What is left after the store's own copies and the strangers' files are copies of junk, which
    // have a limit of their own.
    const size_t holdingNoStore = filesOfCopyNames().size() - copies.size() - m_strangers.size();
    if (holdingNoStore > 3) return std::to_string(holdingNoStore) + " copies of files of which nothing reads are kept";
    for (const auto& [path, content] : m_strangers)
        if (bytesOf(path) != content) return "a stranger's file was touched: " + path;
    // A killed start has no exit status to judge, and it may have stopped between making the copy
    // and renaming the new store.
    if (!record.killed) {
        if (record.exitStatus != 0) return "the player ended with status " + std::to_string(record.exitStatus);
        for (const std::string& copy : copies)
            if (sameFile(copy, store())) return "the store and a copy are one file: " + copy;
    }
    if (saveFailed(record) && !record.killed) {
        if (start.before != Before::kNoteFolder) return "a save failed: " + saveFailureLine(record);
        if (!anyLineHas(record.log, note())) return "a save failed, and the log does not name the note in the way";
        for (const Box& box : record.boxes)
            if (box.message.rfind(kSaveFailureBox, 0) == 0 && box.message.find(note()) == std::string::npos)
                return "the box of the failed save does not name the note in the way: " + box.message;
    }
    size_t unreadBoxes = 0;
    for (const Box& box : record.boxes) {
        if (box.message.rfind(kUnreadSettingsBox, 0) != 0) continue;
        ++unreadBoxes;
        // An unknown answer is not equal to false, so a runner that cannot read the box does not
        // break the rule here.
        if (box.namesTheText == false) return "the box names no file that holds the text: " + box.message;
    }
    // A start killed before the box's frame never opened it.
    const size_t expected = plan.unreadText ? 1 : 0;
    if (unreadBoxes != expected && !(record.killed && unreadBoxes < expected))
        return std::to_string(unreadBoxes) + " boxes told of a text the scripts could not take back, not " +
               std::to_string(expected);
    if (start.before == Before::kNoteDamaged && !anyLineHas(record.log, kNoteNamesNoCopy))
        return "the damaged note is not told in the log";
    return {};
}

void expectEachRowKeepsTheProgress(ProgressRows& rows, const std::vector<NamedRow>& named) {
    for (const NamedRow& row : named) {
        SCOPED_TRACE(row.name);
        // With picks of 0, a copy brought back is the first by name and a damaged note is the line
        // of junk.
        const std::string broken = rows.play(startsOf(row.starts), 0);
        EXPECT_TRUE(broken.empty()) << row.starts << ": " << broken;
    }
}

void expectDrawnRowsKeepTheProgress(ProgressRows& rows, const DrawnRows& drawn) {
    // The standard fixes the numbers mt19937 gives for a seed, and drawRow uses plain remainders,
    // so a seed means the same rows with every library.
    std::mt19937 draw(drawn.seed);
    for (int row = 0; row < drawn.count; ++row) {
        const std::vector<Start> starts = drawRow(draw, drawn.shortest, drawn.longest, drawn.withKills);
        const uint32_t picks = draw();
        // Skipped only after the row and its picks are drawn, so a row is the same in whichever
        // part it is played. With 3 parts, part 1 plays rows 1, 4, 7 and so on.
        if (row % drawn.parts != drawn.part) continue;
        const std::string broken = rows.play(starts, picks);
        if (!broken.empty()) {
            ADD_FAILURE() << "row " << row << ", \"" << rowOf(starts) << "\" (copies brought back and notes damaged "
                          << "as picked by " << picks << "): " << broken;
            return;
        }
    }
}

}  // namespace zqtest::progress
