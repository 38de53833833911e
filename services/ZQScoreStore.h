#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/ZQCheckpoint.h"
#include "services/ZQScoreEntry.h"

// The player's scores, checkpoints and lock flags for the whole process, and the texts in
// which the settings store saves them ("ZQP_Scores", "PZQ_Checkpoints", "ZQP_LockStates").
//
// - Scores: one entry per world name; the empty name is the global entry.
// - Checkpoints: the last checkpoint reached in each world.
// - Lock flags: 1 locked, 0 unlocked, per button name or unlock key; a key asked for and
//   not yet known is added as locked. Lock and purchase buttons listen for reloads.
//
// A stored score text that cannot be read is never replaced by zeros: the load is refused
// (logged) and the table keeps what it held. canSaveScores() is false from process start
// until a score text has been read (or the table deliberately emptied), so a damaged text
// read at start-up stays stored as it is; once a good table was read, that table (the
// last good one) is what a save writes.
//
// Tables are ordered by name, so a saved text lists its entries in name order.
// Main thread only.
class ZQScoreStore {
public:
    using ScoreTable = std::map<std::string, ZQScoreEntry>;
    using CheckpointTable = std::map<std::string, ZQCheckpoint>;
    using LockTable = std::map<std::string, uint8_t>;
    // The scene-model name of the running 3D scene, or nothing when none runs.
    using SceneNameSource = std::function<std::optional<std::string>()>;
    // The world the navigator is in; empty outside a world.
    using WorldNameSource = std::function<std::string()>;

    static ZQScoreStore& getInstance();

    // Scores.
    // The world's entry, made with every value 0 when missing.
    ZQScoreEntry& entry(const std::string& world);
    // The running 3D scene's entry; without one the entry of the 2D world the navigator is
    // in; outside both the global entry.
    ZQScoreEntry& currentEntry();
    // The name of that entry.
    std::string currentEntryName() const;
    const ScoreTable& scores() const { return m_scores; }
    // Sums of the running values of every world (the global entry is never counted);
    // points and coins are summed in float and truncated.
    float totalDistance() const;
    int totalPoints() const;
    int totalCoins() const;
    // In every entry, for each selected counter: the running value and the checkpoint
    // copy's running value become 0, and with alsoBestAndTotal the best and total too.
    void clear(bool distance, bool points, bool coins, bool alsoBestAndTotal);
    void clearAll();

    // Checkpoints. Null outside a world; else the world's checkpoint, made when missing.
    ZQCheckpoint* currentCheckpoint();
    const CheckpointTable& checkpoints() const { return m_checkpoints; }

    // Lock flags. The key's flag, added as locked (1) when missing; the reference stays
    // valid until the table is reloaded or emptied.
    uint8_t& lockFlag(const std::string& key);
    void addLockListener(const void* owner, std::function<void()> callback);
    // Every listener of this owner (an owner does this when it is destroyed).
    void removeLockListeners(const void* owner);
    // Calls the listeners in registration order; a listener removed by an earlier callback
    // is not called.
    void notifyLockListeners();

    // Texts. Floats in the general notation with 8 significant digits; entries joined by
    // ';', fields separated by one space. Names are escaped (escapeName).
    std::string scoresToText() const;
    // A stored version text chooses the current form, an empty one the legacy form. False
    // (and a log line) when the text cannot be read: the table is then left as it was.
    bool loadScores(const std::string& version, const std::string& text, bool discardCurrent);
    // Replaces the table by the text's. The running values stay for the worlds in the text
    // unless discardCurrent, and raise best and total where they are higher.
    bool parseScores(const std::string& text, bool discardCurrent);
    // The older form: six numbers per world (distance, points and coins best and total),
    // names not escaped. A text whose entries hold more than six numbers is in the
    // current form and is read as such.
    bool parseLegacyScores(const std::string& text, bool discardCurrent);
    // Whether the table may be saved over the stored text: not before a text has been read
    // or the table emptied by clearAll.
    bool canSaveScores() const { return m_scoresReadable; }

    std::string checkpointsToText() const;
    // Replaces the checkpoints; fields that do not read keep their empty values.
    void parseCheckpoints(const std::string& text);
    std::string lockStatesToText() const;
    // Replaces the lock flags (only "1" locks), then tells the listeners, even for "".
    void parseLockStates(const std::string& text);

    // ':' and ';' end names in the texts: they are written as "__zq_colon__" and
    // "__zq_semicolon__". Unescaping also turns those texts back when a name held them.
    static std::string escapeName(const std::string& name);
    static std::string unescapeName(const std::string& text);

    // Where the running scene and the current world come from (the screen runner and the
    // navigator); without a source there is no 3D scene and no world.
    void setSceneNameSource(SceneNameSource source) { m_sceneName = std::move(source); }
    void setWorldNameSource(WorldNameSource source) { m_worldName = std::move(source); }

private:
    struct LockListener {
        uint64_t id;
        const void* owner;
        std::function<void()> callback;
    };

    // Puts a freshly read entry into `table` unless the name is there already, carrying
    // the running values over from `previous`.
    static void insertReadEntry(ScoreTable& table, const ScoreTable& previous, std::string name, ZQScoreEntry entry,
                                bool discardCurrent);
    void refuseScores(const std::string& piece) const;

    ScoreTable m_scores;
    CheckpointTable m_checkpoints;
    LockTable m_lockFlags;
    std::vector<LockListener> m_lockListeners;
    uint64_t m_nextListenerId = 1;
    bool m_scoresReadable = false;
    SceneNameSource m_sceneName;
    WorldNameSource m_worldName;
};
