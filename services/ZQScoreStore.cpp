/*
 * Keeps three name-ordered tables in memory and converts each to and from one line of text.
 * Reading cuts the text into entries with splitPieces, then reads each entry's numbers from a
 * stream. Scores are built in a separate table and swapped in only when every entry was read,
 * while checkpoints and lock flags are cleared first and take whatever reads. The running score
 * values are not in the text, so a reload carries them over from the old table. A reload of the
 * lock flags ends by calling the listeners.
 */
#include "services/ZQScoreStore.h"

#include <algorithm>
#include <sstream>

#include "common/ZQLog.h"
#include "common/ZQTruncateToInt.h"

namespace {

// Stands in the texts for the global entry's empty name, because the score parsers skip entries
// whose name is empty.
constexpr const char* kGlobalName = "<zqp_score_global>";
constexpr const char* kColonEscape = "__zq_colon__";
constexpr const char* kSemicolonEscape = "__zq_semicolon__";
// Values of a legacy entry hold six numbers, so five spaces; more mean the current form.
constexpr size_t kLegacyMaxSpaces = 5;

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty search text would match at every step
// and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// One entry of a text: the name up to the first ':', the values after it up to the next
// ':' or the end. Empty entries (";;") are left out; empty names are kept for the caller.
struct Piece {
    std::string name;
    std::string values;
};

// For example "a:1 2;;b:3:4" gives a with "1 2" and b with "3"; the empty entry and the text after
// the second colon are dropped.
std::vector<Piece> splitPieces(const std::string& text) {
    std::vector<Piece> pieces;
    size_t begin = 0;
    while (begin <= text.size()) {
        // The last entry has no ';' behind it: the minimum turns "not found" into the text's
        // length, so begin then passes the length and the loop ends.
        size_t end = std::min(text.find(';', begin), text.size());
        if (end > begin) {
            std::string piece = text.substr(begin, end - begin);
            size_t colon = piece.find(':');
            Piece p;
            p.name = piece.substr(0, colon);
            if (colon != std::string::npos) p.values = piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1);
            pieces.push_back(std::move(p));
        }
        begin = end + 1;
    }
    return pieces;
}

// Reads one field; a field that does not read leaves `field` as it was, and so does every
// later one (the stream stays failed).
template <class T>
void readField(std::istream& in, T& field) {
    // Reads into a local value first, because a failed number extraction writes 0 into its target
    // and would overwrite the default in `field`.
    T value{};
    if (in >> value) field = value;
}

std::string formatFloat(float value) { return ZQScoreRecord<float>::formatNumber(value); }

template <class T>
void carryCurrent(ZQScoreRecord<T>& record, const ZQScoreRecord<T>* previous) {
    record.current = previous ? previous->current : 0;
    record.best = std::max(record.best, record.current);
    record.total = std::max(record.total, record.current);
}

}  // namespace

ZQScoreStore& ZQScoreStore::getInstance() {
    static ZQScoreStore store;
    return store;
}

ZQScoreEntry& ZQScoreStore::entry(const std::string& world) { return m_scores[world]; }

ZQScoreEntry& ZQScoreStore::currentEntry() { return entry(currentEntryName()); }

std::string ZQScoreStore::currentEntryName() const {
    // A running scene wins even when its name is empty, which then selects the global entry; the
    // world is asked only when there is no scene.
    if (std::optional<std::string> scene = m_sceneName ? m_sceneName() : std::nullopt) return *scene;
    // A 2D world counts into its own entry, so that nothing is added twice to the global one.
    return m_worldName ? m_worldName() : std::string();
}

float ZQScoreStore::totalDistance() const {
    float sum = 0.0f;
    for (const auto& [name, scores] : m_scores)
        if (!name.empty()) sum += scores.distance.current;
    return sum;
}

int ZQScoreStore::totalPoints() const {
    // A float sum does not wrap as an int sum could, but above 16777216 it no longer holds every
    // whole number.
    float sum = 0.0f;
    for (const auto& [name, scores] : m_scores)
        if (!name.empty()) sum += static_cast<float>(scores.points.current);
    return zqTruncateToInt(sum);
}

int ZQScoreStore::totalCoins() const {
    float sum = 0.0f;
    for (const auto& [name, scores] : m_scores)
        if (!name.empty()) sum += static_cast<float>(scores.coins.current);
    return zqTruncateToInt(sum);
}

void ZQScoreStore::clear(bool distance, bool points, bool coins, bool alsoBestAndTotal) {
    auto clearRecord = [alsoBestAndTotal](auto& record) {
        record.current = 0;
        if (alsoBestAndTotal) record.best = record.total = 0;
        // A record without a checkpoint copy gains one here, so its text then ends in " 1 0 0 0"
        // instead of " 0". The best and total of an existing copy stay, even with
        // alsoBestAndTotal.
        record.snapshotRecord().current = 0;
    };
    for (auto& [name, scores] : m_scores) {
        if (distance) clearRecord(scores.distance);
        if (points) clearRecord(scores.points);
        if (coins) clearRecord(scores.coins);
    }
}

void ZQScoreStore::clearAll() {
    m_scores.clear();
    m_scoresReadable = true;
}

ZQCheckpoint* ZQScoreStore::currentCheckpoint() {
    std::string world = m_worldName ? m_worldName() : std::string();
    if (world.empty()) return nullptr;
    // Map entries do not move when others are added, so the pointer stays good until
    // parseCheckpoints clears the table.
    return &m_checkpoints[world];
}

uint8_t& ZQScoreStore::lockFlag(const std::string& key) { return m_lockFlags.try_emplace(key, 1).first->second; }

void ZQScoreStore::addLockListener(const void* owner, std::function<void()> callback) {
    // Ids are not reused, so notifyLockListeners can tell a removed listener from one that the
    // same owner added later.
    m_lockListeners.push_back({m_nextListenerId++, owner, std::move(callback)});
}

void ZQScoreStore::removeLockListeners(const void* owner) {
    m_lockListeners.erase(std::remove_if(m_lockListeners.begin(), m_lockListeners.end(),
                                         [owner](const LockListener& l) { return l.owner == owner; }),
                          m_lockListeners.end());
}

void ZQScoreStore::notifyLockListeners() {
    // A callback may destroy buttons, and they remove their listeners: look each one up again.
    std::vector<uint64_t> ids;
    // Only listeners registered by now are called; one added by a callback waits for the next
    // notification.
    for (const LockListener& listener : m_lockListeners) ids.push_back(listener.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(m_lockListeners.begin(), m_lockListeners.end(),
                               [id](const LockListener& l) { return l.id == id; });
        if (it == m_lockListeners.end()) continue;
        // The copy keeps the function alive while it runs, since the callback may remove its own
        // listener or add one that makes the vector move its elements.
        std::function<void()> callback = it->callback;
        callback();
    }
}

// A world "W" with distance best 12.5 and total 40, all else 0 and no checkpoint copies, becomes
// "W:12.5 40 0 0 0 0 0 0 0". The global entry comes first, as the empty name sorts before the
// others.
std::string ZQScoreStore::scoresToText() const {
    std::string text;
    for (const auto& [name, scores] : m_scores) {
        if (!text.empty()) text += ';';
        text += name.empty() ? std::string(kGlobalName) : escapeName(name);
        text += ':';
        scores.distance.write(text);
        text += ' ';
        scores.points.write(text);
        text += ' ';
        scores.coins.write(text);
    }
    return text;
}

bool ZQScoreStore::loadScores(const std::string& version, const std::string& text, bool discardCurrent) {
    return version.empty() ? parseLegacyScores(text, discardCurrent) : parseScores(text, discardCurrent);
}

// An empty text has no entry that could fail, so it is accepted and leaves an empty table that may
// be saved.
bool ZQScoreStore::parseScores(const std::string& text, bool discardCurrent) {
    ScoreTable table;
    for (const Piece& piece : splitPieces(text)) {
        std::string name = unescapeName(piece.name);
        if (name.empty()) continue;
        ZQScoreEntry scores;
        std::istringstream in(piece.values);
        // The three counters share one stream, each starting where the one before stopped, so this
        // order must match the one in scoresToText.
        if (!scores.distance.read(in) || !scores.points.read(in) || !scores.coins.read(in)) {
            refuseScores(piece.name + ":" + piece.values);
            return false;
        }
        insertReadEntry(table, m_scores, name == kGlobalName ? std::string() : name, std::move(scores),
                        discardCurrent);
    }
    m_scores = std::move(table);
    m_scoresReadable = true;
    return true;
}

bool ZQScoreStore::parseLegacyScores(const std::string& text, bool discardCurrent) {
    const std::vector<Piece> pieces = splitPieces(text);
    // An entry in the current form has at least nine numbers and so eight spaces. One entry above
    // the limit sends the whole text to parseScores, before anything was changed.
    for (const Piece& piece : pieces)
        if (static_cast<size_t>(std::count(piece.values.begin(), piece.values.end(), ' ')) > kLegacyMaxSpaces)
            return parseScores(text, discardCurrent);

    ScoreTable table;
    for (const Piece& piece : pieces) {
        if (piece.name.empty()) continue;
        ZQScoreEntry scores;
        std::istringstream in(piece.values);
        in >> scores.distance.best >> scores.distance.total >> scores.points.best >> scores.points.total >>
            scores.coins.best >> scores.coins.total;
        if (!in) {
            refuseScores(piece.name + ":" + piece.values);
            return false;
        }
        insertReadEntry(table, m_scores, piece.name == kGlobalName ? std::string() : piece.name, std::move(scores),
                        discardCurrent);
    }
    m_scores = std::move(table);
    m_scoresReadable = true;
    return true;
}

void ZQScoreStore::insertReadEntry(ScoreTable& table, const ScoreTable& previous, std::string name,
                                   ZQScoreEntry scores, bool discardCurrent) {
    // The lookup needs the name before it is moved into the table below. Only names in the text
    // are looked up, so a world missing from it loses its running values.
    auto old = discardCurrent ? previous.end() : previous.find(name);
    const ZQScoreEntry* before = old == previous.end() ? nullptr : &old->second;
    carryCurrent(scores.distance, before ? &before->distance : nullptr);
    carryCurrent(scores.points, before ? &before->points : nullptr);
    carryCurrent(scores.coins, before ? &before->coins : nullptr);
    // Nothing is overwritten here: when a text names a world twice, the first entry counts.
    table.emplace(std::move(name), std::move(scores));
}

void ZQScoreStore::refuseScores(const std::string& piece) const {
    zqLog("[ZQScoreStore] stored scores cannot be read, the scores are kept as they were: %s", piece.c_str());
}

std::string ZQScoreStore::checkpointsToText() const {
    std::string text;
    for (const auto& [name, checkpoint] : m_checkpoints) {
        if (!text.empty()) text += ';';
        text += escapeName(name) + ':' + formatFloat(checkpoint.pointA.x) + ' ' + formatFloat(checkpoint.pointA.y) +
                ' ' + formatFloat(checkpoint.pointB.x) + ' ' + formatFloat(checkpoint.pointB.y) + ' ' +
                formatFloat(checkpoint.distance) + ' ' + std::to_string(checkpoint.sectionId) + ' ' +
                std::to_string(checkpoint.modelId);
    }
    return text;
}

void ZQScoreStore::parseCheckpoints(const std::string& text) {
    m_checkpoints.clear();
    for (const Piece& piece : splitPieces(text)) {
        std::string name = unescapeName(piece.name);
        if (name.empty()) continue;
        // A short entry still makes a checkpoint: "1 2" sets pointA and leaves the other fields at
        // their defaults.
        ZQCheckpoint checkpoint;
        std::istringstream in(piece.values);
        readField(in, checkpoint.pointA.x);
        readField(in, checkpoint.pointA.y);
        readField(in, checkpoint.pointB.x);
        readField(in, checkpoint.pointB.y);
        readField(in, checkpoint.distance);
        readField(in, checkpoint.sectionId);
        readField(in, checkpoint.modelId);
        m_checkpoints.emplace(std::move(name), checkpoint);
    }
}

std::string ZQScoreStore::lockStatesToText() const {
    std::string text;
    for (const auto& [key, flag] : m_lockFlags) {
        if (!text.empty()) text += ';';
        text += escapeName(key) + (flag ? ":1" : ":0");
    }
    return text;
}

void ZQScoreStore::parseLockStates(const std::string& text) {
    m_lockFlags.clear();
    for (const Piece& piece : splitPieces(text)) {
        std::istringstream in(piece.values);
        int flag = 0;
        in >> flag;
        // A value of 2, one that is no number and a missing one all store 0, which is unlocked. A
        // key absent from the text is different: lockFlag adds it as locked when it is next asked
        // for.
        m_lockFlags.emplace(unescapeName(piece.name), in && flag == 1 ? 1 : 0);
    }
    // Comes after the table is complete, so a listener that asks for its flag gets the new one.
    // References taken from lockFlag before the reload are no longer valid.
    notifyLockListeners();
}

std::string ZQScoreStore::escapeName(const std::string& name) {
    // Neither replacement text contains ':' or ';', so the second pass cannot damage the first:
    // "a:b;c" becomes "a__zq_colon__b__zq_semicolon__c".
    return replaceAll(replaceAll(name, ":", kColonEscape), ";", kSemicolonEscape);
}

std::string ZQScoreStore::unescapeName(const std::string& text) {
    return replaceAll(replaceAll(text, kColonEscape, ":"), kSemicolonEscape, ";");
}
