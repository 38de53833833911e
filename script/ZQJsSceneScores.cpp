/*
 * Lets scripts read and change the point and coin counters kept in ZQScoreStore. A call works on
 * the entry of the scene's world, on the global entry, or on both: adding, setting and decreasing
 * go through changeBoth, the getters read a single field, and the resets split into a world and a
 * global kind. The argument and scene checks run before any counter is touched, so a refused call
 * leaves the scores as they were. The exported functions at the end only choose the template
 * arguments or the change to apply.
 */
#include "script/ZQJsSceneScores.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelScene.h"
#include "script/ZQJs3D.h"
#include "services/ZQScoreStore.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_scene_scores {

using Record = ZQScoreRecord<int32_t>;
using RecordOf = Record ZQScoreEntry::*;
using FieldOf = int32_t Record::*;

// Member pointers used as template arguments, so one template serves points and coins alike: the
// first pair picks the record inside an entry, the other three pick the number inside that record.
constexpr RecordOf kPoints = &ZQScoreEntry::points;
constexpr RecordOf kCoins = &ZQScoreEntry::coins;
constexpr FieldOf kCurrent = &Record::current;
constexpr FieldOf kBest = &Record::best;
constexpr FieldOf kTotal = &Record::total;

// The result can be null and callers must deal with it: the amount methods hand it to
// zqJsReceiver, the world getters and the resets report the null reference themselves.
ZQScreenScene3D* thisScene(const JS::CallArgs& args) {
    return zqJsThis<ZQScreenScene3D>(args, ZQJsPrivateKind::kScene);
}

// The entry is looked up by the model's name on each call. A scene that has no model yet is looked
// up with a default-constructed name instead of reading through a null pointer. The result is a
// reference, so writes through it reach the stored counters.
ZQScoreEntry& worldEntry(const ZQScreenScene3D& scene) {
    return ZQScoreStore::getInstance().entry(scene.sceneModel() ? scene.sceneModel()->name() : std::string());
}

ZQScoreEntry& globalEntry() { return ZQScoreStore::getInstance().entry(""); }

// Counters are signed 32-bit values; sums that would leave the range stop at its ends
// instead of overflowing.
int32_t saturate(int64_t value) {
    // Callers must form the sum in 64 bits, as clamping after a 32-bit overflow would be too late:
    // 2147483647 + 5 arrives here as 2147483652 and leaves as 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Scripts read counters as unsigned 32-bit values: a counter below zero shows as its
// two's complement.
bool returnCounter(const JS::CallArgs& args, int32_t value) {
    // A counter of 3 after adding -5 holds -2 and reads as 4294967294 in a script.
    args.rval().setNumber(static_cast<uint32_t>(value));
    return true;
}

// An amount is narrowed to a float and truncated toward zero; beyond the int range it
// stops at the nearest end, NaN gives 0.
int32_t amountOf(const JS::Value& value) { return zqJsSaturatingInt(static_cast<float>(value.toNumber())); }

// The changes that act on the world's entry and on the global entry alike (once when a
// world without a name shares the global entry).
template <class Change>
void changeBoth(ZQScreenScene3D& scene, const Change& change) {
    // This reference is held across the lookup of the global entry, so that second lookup must not
    // move entries already in the store.
    ZQScoreEntry& world = worldEntry(scene);
    ZQScoreEntry& global = globalEntry();
    change(world);
    // Comparing addresses catches the shared entry; without it an added 10 would count as 20
    // there.
    if (&global != &world) change(global);
}

// The checks of the amount methods: the count, the number, then the scene.
ZQScreenScene3D* sceneForAmount(JSContext* cx, const JS::CallArgs& args, const char* countText) {
    // Null means that the check has failed, and the callers then just return false.
    return zqJsCheckArguments(cx, args, 1, countText, &JS::Value::isNumber, "1st argument - expecting number")
               ? zqJsReceiver(cx, thisScene(args))
               : nullptr;
}

// The amount may be negative. With current 5, best 8 and total 20, adding 4 gives 9, 9 and 24,
// while adding -3 gives 2, 8 and 17: best can rise here but not fall.
template <RecordOf Counter>
bool add(JSContext* cx, const JS::CallArgs& args, const char* countText) {
    ZQScreenScene3D* scene = sceneForAmount(cx, args, countText);
    if (!scene) return false;
    const int32_t amount = amountOf(args[0]);
    changeBoth(*scene, [amount](ZQScoreEntry& entry) {
        Record& record = entry.*Counter;
        record.current = saturate(int64_t{record.current} + amount);
        record.total = saturate(int64_t{record.total} + amount);
        // Must follow the change of current, since best is compared with the new value.
        record.best = std::max(record.best, record.current);
    });
    return zqJsReturnTrue(args);
}

// Decreases refuse amounts that are not above 0 before touching any counter; a counter
// that drops below 1 becomes 0.
template <class Change>
bool decrease(JSContext* cx, const JS::CallArgs& args, const Change& change) {
    ZQScreenScene3D* scene = sceneForAmount(cx, args, "expecting 1 argument - amount");
    if (!scene) return false;
    // The test is on the number before truncation, so 0.5 passes it and then acts as an amount of
    // 0.
    if (static_cast<float>(args[0].toNumber()) <= 0.0f) return zqJsFail(cx, "amount must be greater than 0");
    const int32_t amount = amountOf(args[0]);
    changeBoth(*scene, [&change, amount](ZQScoreEntry& entry) { change(entry, amount); });
    return zqJsReturnTrue(args);
}

// With an amount of 3 a value of 5 becomes 2; with 5 or 9 it becomes 0. Because of this floor,
// decreases do not leave a negative counter behind.
int32_t lessAtLeastOne(int32_t value, int32_t amount) {
    const int32_t left = saturate(int64_t{value} - amount);
    return left < 1 ? 0 : left;
}

// Takes the amount from total and uses current only as something to cap; best stays. With total 20
// and an amount of 5, a current of 18 becomes 15, but a current of 6 stays 6.
template <RecordOf Counter>
void decreaseTotal(ZQScoreEntry& entry, int32_t amount) {
    Record& record = entry.*Counter;
    record.total = lessAtLeastOne(record.total, amount);
    // Needs the lowered total from the line above, so that current does not exceed what is left.
    record.current = std::min(record.current, record.total);
}

// Reads the world's entry and therefore needs a live scene, unlike globalCounter, which does not
// look at its receiver.
template <RecordOf Counter, FieldOf Field>
bool worldCounter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    // The member pointers apply from left to right: first the record in the entry, then the number
    // in the record.
    return returnCounter(args, worldEntry(*scene).*Counter.*Field);
}

// The global counters need no scene: any "Scene" object answers them.
template <RecordOf Counter, FieldOf Field>
bool globalCounter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    return returnCounter(args, globalEntry().*Counter.*Field);
}

// The checks of the reset methods: the count, the scene, then the optional flag.
ZQScreenScene3D* sceneForReset(JSContext* cx, const JS::CallArgs& args, bool* alsoBestAndTotal) {
    // zqJsFail returns a bool that has no use here; the null result tells the caller that the
    // error is already reported.
    if (args.length() > 1) {
        zqJsFail(cx, "expecting 0 or 1 argument - bool:optional");
        return nullptr;
    }
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) {
        zqJsFail(cx, kZQJsNullReference);
        return nullptr;
    }
    // The count decides whether a flag was given, so an explicit undefined is an argument too and
    // fails this check.
    if (args.length() == 1 && !args[0].isBoolean()) {
        zqJsFail(cx, "expecting boolean argument");
        return nullptr;
    }
    *alsoBestAndTotal = args.length() == 1 && args[0].toBoolean();
    return scene;
}

// The running value (and its checkpoint copy) go back to 0; with the flag best and total
// too.
template <RecordOf Counter>
bool resetWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Touches the world's entry only; the global counters keep their values.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool alsoBestAndTotal = false;
    ZQScreenScene3D* scene = sceneForReset(cx, args, &alsoBestAndTotal);
    if (!scene) return false;
    Record& record = worldEntry(*scene).*Counter;
    record.current = 0;
    if (alsoBestAndTotal) record.best = record.total = 0;
    // The snapshot's current is cleared with or without the flag, so that the copy does not keep
    // the old running value. Its other fields are not changed here.
    record.snapshotRecord().current = 0;
    return zqJsReturnTrue(args);
}

// Points chooses the counter: true passes true and false as the two middle arguments of clear,
// false passes them the other way round. The scene must exist for the call to be accepted, but its
// entry is not looked up here.
template <bool Points>
bool resetEverywhere(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool alsoBestAndTotal = false;
    if (!sceneForReset(cx, args, &alsoBestAndTotal)) return false;
    ZQScoreStore::getInstance().clear(false, Points, !Points, alsoBestAndTotal);
    return zqJsReturnTrue(args);
}

}  // namespace zqjs_scene_scores
}  // namespace

// The count text is a parameter because the point and coin messages differ by a trailing space,
// which scripts can see.
bool zqJsSceneAddScorePoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::add<zqjs_scene_scores::kPoints>(cx, JS::CallArgsFromVp(argc, vp), "expecting 1 argument - amount ");
}

bool zqJsSceneAddScoreCoin(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::add<zqjs_scene_scores::kCoins>(cx, JS::CallArgsFromVp(argc, vp), "expecting 1 argument - amount");
}

// Current takes the amount even when that lowers it, while total and best can only rise to it.
// From current 50, best 80 and total 200, setting 60 gives 60, 80 and 200; setting 300 makes all
// three 300.
bool zqJsSceneSetScorePoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = zqjs_scene_scores::sceneForAmount(cx, args, "expecting 1 argument - amount ");
    if (!scene) return false;
    const int32_t amount = zqjs_scene_scores::amountOf(args[0]);
    zqjs_scene_scores::changeBoth(*scene, [amount](ZQScoreEntry& entry) {
        entry.points.current = amount;
        entry.points.total = std::max(entry.points.total, amount);
        entry.points.best = std::max(entry.points.best, amount);
    });
    return zqJsReturnTrue(args);
}

// Spends from the running value alone; best and total stay. A current of 10 less 4 is 6, and less
// 12 is 0.
bool zqJsSceneDecreaseCurrentPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::decrease(cx, JS::CallArgsFromVp(argc, vp), [](ZQScoreEntry& entry, int32_t amount) {
        entry.points.current = zqjs_scene_scores::lessAtLeastOne(entry.points.current, amount);
    });
}

bool zqJsSceneDecreaseTotalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::decrease(cx, JS::CallArgsFromVp(argc, vp), zqjs_scene_scores::decreaseTotal<zqjs_scene_scores::kPoints>);
}

// Coins are taken from total, and current follows only when it would exceed the new total.
bool zqJsSceneDecreaseCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::decrease(cx, JS::CallArgsFromVp(argc, vp), zqjs_scene_scores::decreaseTotal<zqjs_scene_scores::kCoins>);
}

// The getters from here on fix record and field at compile time, which leaves plain functions that
// fit the engine's native signature.
bool zqJsSceneCurrentPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kCurrent>(cx, argc, vp);
}
bool zqJsSceneBestPoints(JSContext* cx, unsigned argc, JS::Value* vp) { return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kBest>(cx, argc, vp); }
bool zqJsSceneTotalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kTotal>(cx, argc, vp);
}
bool zqJsSceneCurrentGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kCurrent>(cx, argc, vp);
}
bool zqJsSceneBestGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kBest>(cx, argc, vp);
}
bool zqJsSceneTotalGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kPoints, zqjs_scene_scores::kTotal>(cx, argc, vp);
}
bool zqJsSceneCurrentCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kCurrent>(cx, argc, vp);
}
bool zqJsSceneBestCoins(JSContext* cx, unsigned argc, JS::Value* vp) { return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kBest>(cx, argc, vp); }
bool zqJsSceneTotalCoins(JSContext* cx, unsigned argc, JS::Value* vp) { return zqjs_scene_scores::worldCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kTotal>(cx, argc, vp); }
bool zqJsSceneCurrentGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kCurrent>(cx, argc, vp);
}
bool zqJsSceneBestGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kBest>(cx, argc, vp);
}
bool zqJsSceneTotalGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::globalCounter<zqjs_scene_scores::kCoins, zqjs_scene_scores::kTotal>(cx, argc, vp);
}

bool zqJsSceneResetPoints(JSContext* cx, unsigned argc, JS::Value* vp) { return zqjs_scene_scores::resetWorld<zqjs_scene_scores::kPoints>(cx, argc, vp); }
bool zqJsSceneResetCoins(JSContext* cx, unsigned argc, JS::Value* vp) { return zqjs_scene_scores::resetWorld<zqjs_scene_scores::kCoins>(cx, argc, vp); }
// The template argument stands for points when true and for coins when false.
bool zqJsSceneResetGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::resetEverywhere<true>(cx, argc, vp);
}
bool zqJsSceneResetGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_scene_scores::resetEverywhere<false>(cx, argc, vp);
}
