/*
 * Keys a process-wide map by model address; the models are never dereferenced here.
 */
#include "game2d/ZQSwitchStates.h"

#include <map>

namespace {

std::map<const ZQModel*, bool>& table() {
    static std::map<const ZQModel*, bool> states;
    return states;
}

}  // namespace

bool ZQSwitchStates::find(const ZQModel* model, bool& on) {
    const auto found = table().find(model);
    // On a miss `on` keeps the caller's value, so a default set beforehand stands.
    if (found == table().end()) return false;
    on = found->second;
    return true;
}

void ZQSwitchStates::store(const ZQModel* model, bool on) { table()[model] = on; }

void ZQSwitchStates::invertAll() {
    for (auto& entry : table()) entry.second = !entry.second;
}

void ZQSwitchStates::clear() { table().clear(); }
