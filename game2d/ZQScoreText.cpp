/*
 * Formats one score value as text in two choices: the world picks the entry, then the score type
 * picks the record in it, from which chosenValue takes the number.
 */
#include "game2d/ZQScoreText.h"

#include <cstdio>

#include "services/ZQScoreStore.h"

namespace {

// The sum replaces only the running value: best and total come from the record even for the global
// entry. The record and the sum must share the type T, or the call does not compile.
template <class T>
T chosenValue(const ZQScoreRecord<T>& record, const std::string& amount, bool named, T sumOfWorlds) {
    if (amount == "kScoreBest") return record.best;
    if (amount == "kScoreTotal") return record.total;
    return named ? record.current : sumOfWorlds;
}

}  // namespace

std::string zqScoreText(const std::string& world, const std::string& scoreType, const std::string& amount) {
    ZQScoreStore& store = ZQScoreStore::getInstance();
    bool named = true;
    ZQScoreEntry* entry = nullptr;
    if (world == "kCurrentWorld") {
        entry = &store.currentEntry();
    } else if (world == "kGlobal") {
        entry = &store.entry("");
        named = false;
    } else {
        entry = &store.entry(world);
    }
    if (scoreType == "kScoreDistance") {
        char text[64];
        // Rounds rather than cuts off: 1234.6 shows as "1235".
        std::snprintf(text, sizeof text, "%.0f", chosenValue(entry->distance, amount, named, store.totalDistance()));
        return text;
    }
    if (scoreType == "kScorePoints") return std::to_string(chosenValue(entry->points, amount, named, store.totalPoints()));
    return std::to_string(chosenValue(entry->coins, amount, named, store.totalCoins()));
}
