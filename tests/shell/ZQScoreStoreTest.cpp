/*
 * Checks the score store's text formats and the rules around them: scores, checkpoints and lock
 * flags written to text and read back, stored texts refused, and counters summed, cleared and held
 * within range. Most tests use a fixture with a store of its own and a log sink that gathers
 * lines, so that a refused load can be checked by what it logs. Round trips write one store to
 * text and read that text into a second, empty store, as after a restart. Tables of cases pass a
 * label to the assertions, so a failure names its row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "services/ZQScoreEntry.h"
#include "services/ZQScoreStore.h"

namespace {

// Expected best and total of the three counters, in the order the saved text lists them, so a
// row's numbers can be compared with its text by eye: "W:12.5 40 3 9 1 2" becomes {12.5, 40, 3, 9,
// 1, 2}.
struct Values {
    float distanceBest, distanceTotal;
    int pointsBest, pointsTotal, coinsBest, coinsTotal;
};

// Compares best and total only; a test that cares about running values or snapshots has to check
// those itself. The distances are floats and are compared with a small tolerance, the integer
// counters exactly.
void expectValues(const ZQScoreEntry& scores, const Values& v, const std::string& label) {
    EXPECT_FLOAT_EQ(scores.distance.best, v.distanceBest) << label;
    EXPECT_FLOAT_EQ(scores.distance.total, v.distanceTotal) << label;
    EXPECT_EQ(scores.points.best, v.pointsBest) << label;
    EXPECT_EQ(scores.points.total, v.pointsTotal) << label;
    EXPECT_EQ(scores.coins.best, v.coinsBest) << label;
    EXPECT_EQ(scores.coins.total, v.coinsTotal) << label;
}

class ZQScoreStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so it has to be taken out again in TearDown,
        // before the fixture is destroyed; a later log line would otherwise write into a dead
        // vector.
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { zqSetLogSink(nullptr); }

    ZQScoreStore store;
    // Gathers lines over the whole test, so a loop that counts them has to clear it before the
    // call it checks.
    std::vector<std::string> logLines;
};

}  // namespace

// In the saved text ';' parts the entries and ':' parts a name from its values, so a raw separator
// in a name would split its entry. Each row is checked in both directions: "a:b" is written as
// "a__zq_colon__b" and read back as "a:b".
TEST(ZQScoreStoreNames, EscapingReplacesTheSeparatorsAndReadsBack) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        {"World 1", "World 1"},
        {"a:b", "a__zq_colon__b"},
        {"a;b", "a__zq_semicolon__b"},
        {":;:", "__zq_colon____zq_semicolon____zq_colon__"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZQScoreStore::escapeName(c.name), c.escaped) << c.name;
        EXPECT_EQ(ZQScoreStore::unescapeName(c.escaped), c.name) << c.name;
    }
    // A name that holds an escape text itself comes back with the separator in its place.
    EXPECT_EQ(ZQScoreStore::unescapeName("has__zq_colon__in"), "has:in");
}

// The saved form: 8 significant digits, exponent form from 10^8, snapshot flag and values.
TEST_F(ZQScoreStoreTest, ScoreTextHasTheSavedForm) {
    ZQScoreEntry& w = store.entry("W");
    w.distance.current = 99.0f;  // running values are never saved
    // Eight digits still fit and are written in full as 12345678. The total below has nine, so it
    // is rounded and written as 1.2345679e+08.
    w.distance.best = 12345678.0f;
    w.distance.total = 123456789.0f;
    w.points.best = 3;
    w.points.total = 4;
    // Has to come before the two lines below: it provides the record that they reach through the
    // snapshot pointer. With the flag set to 1, the points read "3 4 1 1 2 3" in the text: best,
    // total, flag, then the snapshot's current, best and total.
    w.points.snapshotRecord().current = 1;
    w.points.snapshot->best = 2;
    w.points.snapshot->total = 3;
    w.coins.best = -5;
    w.coins.total = 6;
    // The empty name is the key of the global entry. It is written under a name of its own, and
    // ahead of W although it was added later.
    store.entry("").distance.best = 0.000030517578125f;  // 2^-15
    EXPECT_EQ(store.scoresToText(), "<zqp_score_global>:3.0517578e-05 0 0 0 0 0 0 0 0;W:12345678 1.2345679e+08 0 3 4 1 1 2 3 -5 6 0");
}

TEST_F(ZQScoreStoreTest, ScoresRoundTripWithNamesSnapshotsAndTheGlobalEntry) {
    const std::vector<std::string> worlds = {"", "Plain", "World:One;Two", "Écran 2"};
    for (size_t i = 0; i < worlds.size(); ++i) {
        ZQScoreEntry& scores = store.entry(worlds[i]);
        // Values grow with the index so that entries swapped between worlds would show: the last
        // world, at i = 3, has a best of 13.5 and a total of 3000.75.
        scores.distance.best = 10.5f + i;
        scores.distance.total = 1000.25f * i;
        scores.points.best = static_cast<int>(i) + 1;
        scores.points.total = 100 * static_cast<int>(i);
        scores.coins.best = 7;
        scores.coins.total = 70 + static_cast<int>(i);
        // Only "Plain" and "Écran 2" get snapshots, so one text mixes entries with flag 0 and flag
        // 1, and the reader has to consume the right number of values for each.
        if (i % 2) {
            scores.distance.current = 4.0f;
            scores.points.current = 5;
            scores.coins.current = 6;
            scores.storeCheckpointValues();
            // Changed after the copy so that the snapshot differs from the live record; a reader
            // that filled the snapshot from the live best would fail here.
            scores.distance.snapshot->best = 8.5f;
            scores.coins.snapshot->total = 9;
        }
    }
    const std::string text = store.scoresToText();
    EXPECT_NE(text.find("<zqp_score_global>:"), std::string::npos);
    EXPECT_NE(text.find("World__zq_colon__One__zq_semicolon__Two:"), std::string::npos);

    ZQScoreStore restarted;
    ASSERT_TRUE(restarted.loadScores("1.0", text, false));
    ASSERT_EQ(restarted.scores().size(), worlds.size());
    for (const std::string& world : worlds) {
        ASSERT_EQ(restarted.scores().count(world), 1u) << world;
        const ZQScoreEntry& saved = store.scores().at(world);
        const ZQScoreEntry& read = restarted.scores().at(world);
        expectValues(read,
                     {saved.distance.best, saved.distance.total, saved.points.best, saved.points.total,
                      saved.coins.best, saved.coins.total},
                     world);
        // The saved odd worlds have a running distance of 4, but running values are not in the
        // text, so a fresh store reads 0.
        EXPECT_FLOAT_EQ(read.distance.current, 0.0f) << world;
        // Both must have a snapshot or both must lack one. This has to stop the test on a
        // mismatch, because the lines below go through the pointers.
        ASSERT_EQ(read.distance.snapshot != nullptr, saved.distance.snapshot != nullptr) << world;
        if (saved.distance.snapshot) {
            EXPECT_FLOAT_EQ(read.distance.snapshot->current, 4.0f) << world;
            EXPECT_FLOAT_EQ(read.distance.snapshot->best, 8.5f) << world;
            EXPECT_EQ(read.points.snapshot->current, 5) << world;
            EXPECT_EQ(read.coins.snapshot->total, 9) << world;
        }
    }
}

// Which parser reads a text, and what each entry becomes.
TEST_F(ZQScoreStoreTest, StoredTextsReadIntoEntries) {
    struct Case {
        const char* label;
        const char* version;
        const char* text;
        // The key the entry is expected under after reading, which differs from the name in the
        // text when that is unescaped or stands for the global entry.
        const char* world;
        Values values;
        size_t entries;
    };
    // With an empty version, the nine-value text reads as the current form and the six-value text
    // as the legacy one. The flags tell the two apart in the current form: "10 20 0 3 4 0 5 6 0"
    // is three groups of best, total and a 0 for no snapshot.
    const Case cases[] = {
        {"current form", "2", "W:10 20 0 3 4 0 5 6 0", "W", {10, 20, 3, 4, 5, 6}, 1},
        {"current form without a version", "", "W:10 20 0 3 4 0 5 6 0", "W", {10, 20, 3, 4, 5, 6}, 1},
        {"legacy form", "", "W:12.5 40 3 9 1 2", "W", {12.5f, 40, 3, 9, 1, 2}, 1},
        {"legacy names are not unescaped", "", "A__zq_colon__B:1 2 3 4 5 6", "A__zq_colon__B", {1, 2, 3, 4, 5, 6}, 1},
        {"legacy global entry", "", "<zqp_score_global>:1 2 3 4 5 6", "", {1, 2, 3, 4, 5, 6}, 1},
        {"current names are unescaped", "2", "A__zq_colon__B:1 2 0 3 4 0 5 6 0", "A:B", {1, 2, 3, 4, 5, 6}, 1},
        {"empty pieces and names are skipped", "2", ";;:9 9 0 9 9 0 9 9 0;W:1 2 0 3 4 0 5 6 0;", "W",
         {1, 2, 3, 4, 5, 6}, 1},
        {"a repeated name keeps its first entry", "2", "W:1 2 0 3 4 0 5 6 0;W:9 9 0 9 9 0 9 9 0", "W",
         {1, 2, 3, 4, 5, 6}, 1},
        {"values end at the next colon", "2", "W:1 2 0 3 4 0 5 6 0:junk", "W", {1, 2, 3, 4, 5, 6}, 1},
    };
    for (const Case& c : cases) {
        // A new store for each row, so neither entries nor the permission to save carry over from
        // the row before.
        ZQScoreStore fresh;
        ASSERT_TRUE(fresh.loadScores(c.version, c.text, false)) << c.label;
        EXPECT_EQ(fresh.scores().size(), c.entries) << c.label;
        ASSERT_EQ(fresh.scores().count(c.world), 1u) << c.label;
        expectValues(fresh.scores().at(c.world), c.values, c.label);
        EXPECT_FALSE(fresh.scores().at(c.world).points.snapshot) << c.label;
        EXPECT_TRUE(fresh.canSaveScores()) << c.label;
    }
}

// Loading keeps the running game's values for the worlds in the text; they raise best
// and total. Worlds only in memory are gone.
TEST_F(ZQScoreStoreTest, LoadingKeepsRunningValuesOfTheWorldsInTheText) {
    store.entry("W").distance.current = 50.0f;
    store.entry("W").coins.current = 2;
    store.entry("Gone").points.current = 7;
    ASSERT_TRUE(store.loadScores("2", "W:30 40 0 1 2 0 3 4 0", false));
    const ZQScoreEntry& w = store.scores().at("W");
    EXPECT_FLOAT_EQ(w.distance.current, 50.0f);
    // The running distance of 50 is above the stored 30 and 40, so both become 50. The running
    // coins of 2 are below 3 and 4, which therefore stay.
    expectValues(w, {50, 50, 1, 2, 3, 4}, "kept");
    EXPECT_EQ(w.coins.current, 2);
    EXPECT_EQ(store.scores().count("Gone"), 0u);

    // The last argument now discards the running values, so the same text gives its own 30 and 40
    // again instead of 50.
    ASSERT_TRUE(store.loadScores("2", "W:30 40 0 1 2 0 3 4 0", true));
    EXPECT_FLOAT_EQ(store.scores().at("W").distance.current, 0.0f);
    expectValues(store.scores().at("W"), {30, 40, 1, 2, 3, 4}, "discarded");

    // Empty text is a successful load of an empty table, not a failure: it returns true and
    // removes W.
    ASSERT_TRUE(store.loadScores("2", "", false));
    EXPECT_TRUE(store.scores().empty());
}

// A stored text that does not read is refused whole: the table keeps what it held, and
// saving stays blocked until some text reads or the table is emptied on purpose.
TEST_F(ZQScoreStoreTest, UnreadableScoreTextKeepsTheLastGoodTable) {
    struct Case {
        const char* label;
        const char* version;
        const char* text;
    };
    // In "W:10 20 1 5" the flag 1 promises three snapshot values but only one number follows. In
    // the row with two entries A is well formed, yet it must not enter the table, because B breaks
    // off.
    const Case cases[] = {
        {"fields missing", "2", "W:10 20"},
        {"snapshot values missing", "2", "W:10 20 1 5"},
        {"not a number", "2", "W:abc 1 0 1 1 0 1 1 0"},
        {"no values at all", "2", "W"},
        {"a later entry broken", "2", "A:1 2 0 3 4 0 5 6 0;B:1 2 0 3"},
        {"legacy fields missing", "", "W:1 2 3"},
        {"legacy float where an integer goes", "", "W:1 2 3.5 4 5 6"},
    };
    for (const Case& c : cases) {
        ZQScoreStore fresh;
        // A running value that each refused load has to leave untouched.
        fresh.entry("Running").points.current = 3;
        // The rows share one sink, so earlier lines are dropped to make the count of one below
        // speak for this load alone.
        logLines.clear();
        EXPECT_FALSE(fresh.loadScores(c.version, c.text, false)) << c.label;
        EXPECT_FALSE(fresh.canSaveScores()) << c.label;
        ASSERT_EQ(fresh.scores().size(), 1u) << c.label;
        EXPECT_EQ(fresh.scores().at("Running").points.current, 3) << c.label;
        ASSERT_EQ(logLines.size(), 1u) << c.label;
        EXPECT_NE(logLines[0].find("stored scores cannot be read"), std::string::npos) << c.label;

        // A good load replaces the table and unblocks saving. The refused load after it must
        // neither change G nor block saving again.
        ASSERT_TRUE(fresh.loadScores("2", "G:1 2 0 3 4 0 5 6 0", false)) << c.label;
        EXPECT_FALSE(fresh.loadScores(c.version, c.text, false)) << c.label;
        EXPECT_TRUE(fresh.canSaveScores()) << c.label << ": a good table was read before";
        expectValues(fresh.scores().at("G"), {1, 2, 3, 4, 5, 6}, c.label);
    }
    // A store that has read nothing yet may not save either, which keeps an empty table from
    // overwriting stored scores; clearing on purpose lifts the block.
    ZQScoreStore fresh;
    EXPECT_FALSE(fresh.canSaveScores());
    fresh.clearAll();
    EXPECT_TRUE(fresh.canSaveScores());
}

// The global entry's 1000 would stand out in any sum: distance is 1.5 + 2.25 = 3.75, points 10 - 4
// = 6 and coins 3 + 4 = 7.
TEST_F(ZQScoreStoreTest, TotalsLeaveOutTheGlobalEntry) {
    store.entry("").distance.current = 1000.0f;
    store.entry("").points.current = 1000;
    store.entry("A").distance.current = 1.5f;
    store.entry("A").points.current = 10;
    store.entry("A").coins.current = 3;
    store.entry("B").distance.current = 2.25f;
    store.entry("B").points.current = -4;
    store.entry("B").coins.current = 4;
    EXPECT_FLOAT_EQ(store.totalDistance(), 3.75f);
    EXPECT_EQ(store.totalPoints(), 6);
    EXPECT_EQ(store.totalCoins(), 7);
    // Sums beyond the int range stay at its ends.
    for (const char* world : {"A", "B"}) {
        store.entry(world).points.current = INT_MAX;
        store.entry(world).coins.current = INT_MIN;
    }
    // Two worlds at INT_MAX would overflow a plain int sum, and two at INT_MIN likewise at the
    // other end.
    EXPECT_EQ(store.totalPoints(), INT_MAX);
    EXPECT_EQ(store.totalCoins(), INT_MIN);
}

// The first three arguments of clear select distance, points and coins; the fourth extends the
// reset from the running values to best and total.
TEST_F(ZQScoreStoreTest, ClearResetsOnlyTheSelectedCounters) {
    // Replaces the distance and points records whole, so nothing is left from an earlier clear,
    // then takes the checkpoint copies. Coins are not touched.
    auto fill = [this] {
        for (const char* world : {"", "A"}) {
            ZQScoreEntry& scores = store.entry(world);
            scores.distance = ZQScoreRecord<float>();
            scores.distance.current = 5.0f;
            scores.distance.best = 6.0f;
            scores.distance.total = 7.0f;
            scores.points = ZQScoreRecord<int32_t>();
            scores.points.current = 1;
            scores.points.best = 2;
            scores.points.total = 3;
            scores.storeCheckpointValues();
        }
    };
    fill();
    // With no counter selected, the fourth argument alone changes nothing.
    store.clear(false, false, false, true);
    EXPECT_FLOAT_EQ(store.entry("A").distance.current, 5.0f);

    // Points lose their running value in the live record and in the snapshot, while best stays 2
    // and distance is untouched. The global entry is cleared like the others.
    store.clear(false, true, false, false);
    for (const char* world : {"", "A"}) {
        const ZQScoreEntry& scores = store.entry(world);
        EXPECT_EQ(scores.points.current, 0) << world;
        EXPECT_EQ(scores.points.snapshot->current, 0) << world;
        EXPECT_EQ(scores.points.best, 2) << world;
        EXPECT_FLOAT_EQ(scores.distance.current, 5.0f) << world;
        EXPECT_FLOAT_EQ(scores.distance.snapshot->current, 5.0f) << world;
    }

    fill();
    store.clear(true, false, false, true);
    const ZQScoreEntry& a = store.entry("A");
    // These were 5, 6, 7 and 5 before the clear, so a sum of zero shows that live record and
    // snapshot were both reset.
    EXPECT_FLOAT_EQ(a.distance.current + a.distance.best + a.distance.total + a.distance.snapshot->current, 0.0f);
    EXPECT_EQ(a.points.best, 2);
    // The coins had no checkpoint copy; a selected counter gets one.
    store.clear(false, false, true, false);
    ASSERT_TRUE(a.coins.snapshot);
    EXPECT_EQ(a.coins.snapshot->current, 0);
}

// Without any name source the global entry is current. Both sources capture locals by reference,
// so the store must not ask for a name after the test body ends.
TEST_F(ZQScoreStoreTest, CurrentEntryIsTheRunningScenesOrTheWorldsOrTheGlobalOne) {
    store.currentEntry().points.current = 1;
    EXPECT_EQ(store.entry("").points.current, 1);
    std::string world = "World 1";
    store.setWorldNameSource([&world] { return world; });
    store.currentEntry().points.current = 3;
    EXPECT_EQ(store.entry("World 1").points.current, 3);
    EXPECT_EQ(store.entry("").points.current, 1) << "a 2D world never counts into the global entry";
    world.clear();

    std::optional<std::string> scene = "Scene 1";
    store.setSceneNameSource([&scene] { return scene; });
    store.currentEntry().points.current = 2;
    EXPECT_EQ(store.entry("Scene 1").points.current, 2);
    // With no scene and an empty world name the choice falls back to the global entry, whose
    // points are still the 1 set at the start.
    scene.reset();
    EXPECT_EQ(store.currentEntry().points.current, 1);
}

TEST_F(ZQScoreStoreTest, CheckpointTextRoundTripsWithEscapedNames) {
    std::string world;
    store.setWorldNameSource([&world] { return world; });
    // Unlike scores, checkpoints have no global fallback: an empty world name gives null, so
    // callers have to test the pointer.
    EXPECT_EQ(store.currentCheckpoint(), nullptr);

    world = "W";
    ZQCheckpoint* checkpoint = store.currentCheckpoint();
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->sectionId, -1);
    // Asking again for the same world returns the same object, so writes through the pointer reach
    // the store.
    EXPECT_EQ(store.currentCheckpoint(), checkpoint);
    *checkpoint = {{1.5f, 2.0f}, {3.0f, -4.0f}, 100.25f, 7, 31};
    world = "a:b;c";
    *store.currentCheckpoint() = {{0.1f, 0.0f}, {0.0f, 0.0f}, 123456789.0f, 0};
    const std::string text = store.checkpointsToText();
    // Each entry lists pointA, pointB, distance, section id and model id. The second checkpoint
    // was given no model id and is written with 0.
    EXPECT_EQ(text, "W:1.5 2 3 -4 100.25 7 31;a__zq_colon__b__zq_semicolon__c:0.1 0 0 0 1.2345679e+08 0 0");

    ZQScoreStore restarted;
    restarted.parseCheckpoints(text);
    ASSERT_EQ(restarted.checkpoints().size(), 2u);
    const ZQCheckpoint& w = restarted.checkpoints().at("W");
    EXPECT_EQ(w.pointA, cocos2d::Vec2(1.5f, 2.0f));
    EXPECT_EQ(w.pointB, cocos2d::Vec2(3.0f, -4.0f));
    EXPECT_FLOAT_EQ(w.distance, 100.25f);
    EXPECT_EQ(w.sectionId, 7);
    EXPECT_EQ(w.modelId, 31);
    EXPECT_FLOAT_EQ(restarted.checkpoints().at("a:b;c").pointA.x, 0.1f);
}

// Unlike scores, a damaged checkpoint is kept as far as it reads. In "1 2 x 4 5 6" reading stops
// at x, so pointA is (1, 2) and the later numbers are not used either.
TEST_F(ZQScoreStoreTest, CheckpointFieldsThatDoNotReadKeepTheirEmptyValues) {
    struct Case {
        const char* label;
        const char* text;
        const char* world;
        ZQCheckpoint expected;
    };
    const Case cases[] = {
        {"no section id", "W:1 2 3 4 5", "W", {{1, 2}, {3, 4}, 5, -1}},
        {"broken after two fields", "W:1 2 x 4 5 6", "W", {{1, 2}, {0, 0}, 0, -1}},
        {"no values", "W", "W", {}},
        {"texts written before names were escaped", "Old World:1 2 3 4 5 6", "Old World", {{1, 2}, {3, 4}, 5, 6}},
        {"a repeated name keeps its first entry", "W:1 1 1 1 1 1;W:2 2 2 2 2 2", "W", {{1, 1}, {1, 1}, 1, 1}},
    };
    for (const Case& c : cases) {
        // The store is reused on purpose: each parse replaces the table, so the size stays 1
        // although the world names differ between rows.
        store.parseCheckpoints(c.text);
        ASSERT_EQ(store.checkpoints().size(), 1u) << c.label;
        const ZQCheckpoint& read = store.checkpoints().at(c.world);
        EXPECT_EQ(read.pointA, c.expected.pointA) << c.label;
        EXPECT_EQ(read.pointB, c.expected.pointB) << c.label;
        EXPECT_FLOAT_EQ(read.distance, c.expected.distance) << c.label;
        EXPECT_EQ(read.sectionId, c.expected.sectionId) << c.label;
    }
    // Entries with an empty name are dropped, because there is no global checkpoint.
    store.parseCheckpoints(":1 2 3 4 5 6;;");
    EXPECT_TRUE(store.checkpoints().empty());
}

TEST_F(ZQScoreStoreTest, LockFlagsRoundTripAndNewKeysAreLocked) {
    // Merely asking for a flag creates it as locked, which is why "Level 2" appears in the text
    // below. The returned reference is also how a flag is set.
    EXPECT_EQ(store.lockFlag("Level 2"), 1);
    store.lockFlag("Level 1") = 0;
    store.lockFlag("Shop:Item;A") = 0;
    const std::string text = store.lockStatesToText();
    EXPECT_EQ(text, "Level 1:0;Level 2:1;Shop__zq_colon__Item__zq_semicolon__A:0");

    ZQScoreStore restarted;
    restarted.parseLockStates(text);
    EXPECT_EQ(restarted.lockStatesToText(), text);

    // Only "1" locks; a repeated key keeps its first flag; an empty key is a key.
    restarted.parseLockStates("k:1;k:0;j:2;x:abc;:1");
    // The keys from the earlier parse are gone. "2" and "abc" both become 0, k keeps its first 1,
    // and the empty key comes first.
    EXPECT_EQ(restarted.lockStatesToText(), ":1;j:0;k:1;x:0");
}

// Listeners are called in the order they were added, not grouped by owner, so B runs between the
// two of ownerA. C is removed while the round is under way and must not be called in it.
TEST_F(ZQScoreStoreTest, ReloadingLockFlagsTellsTheListenersInOrder) {
    int ownerA = 0, ownerB = 0, ownerC = 0;
    std::vector<std::string> calls;
    store.addLockListener(&ownerA, [&] { calls.push_back("A1"); });
    store.addLockListener(&ownerB, [&] {
        calls.push_back("B");
        store.removeLockListeners(&ownerC);  // a reload that destroys another button
    });
    store.addLockListener(&ownerA, [&] { calls.push_back("A2"); });
    store.addLockListener(&ownerC, [&] { calls.push_back("C"); });

    // Even an empty text counts as a reload and tells the listeners.
    store.parseLockStates("");
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B", "A2"}));

    calls.clear();
    // Removing by owner takes out both A1 and A2. C was removed during the first round, so only B
    // is left.
    store.removeLockListeners(&ownerA);
    store.notifyLockListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

// Rewards near the ends of the counters' range stop there instead of wrapping round.
TEST(ZQScoreEntryRewards, CountsStopAtTheEndsOfTheirRange) {
    struct Case { int32_t start; int32_t amount; int32_t expected; };
    const Case cases[] = {{INT_MAX, 1, INT_MAX}, {INT_MAX - 5, 10, INT_MAX}, {INT_MIN, -1, INT_MIN}, {10, 5, 15}};
    for (const Case& c : cases) {
        ZQScoreEntry entry;
        entry.coins.current = c.start;
        entry.coins.total = c.start;
        // The first amount goes to the coins' current and total alike. INT_MAX - 5 plus 10 would
        // pass the end by 5 and stops at INT_MAX, while 10 + 5 gives a plain 15.
        entry.addRewards(c.amount, 0);
        EXPECT_EQ(entry.coins.current, c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(entry.coins.total, c.expected) << c.start << " + " << c.amount;
    }
}
