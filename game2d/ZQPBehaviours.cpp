/*
 * Keeps one table of hooks, built on first use; set replaces it whole, and references from get see
 * the change.
 */
#include "game2d/ZQPBehaviours.h"

namespace {
ZQPBehaviourHooks& hooks() {
    static ZQPBehaviourHooks installed;
    return installed;
}
}  // namespace

const ZQPBehaviourHooks& ZQPBehaviourHooks::get() { return hooks(); }

void ZQPBehaviourHooks::set(ZQPBehaviourHooks replacement) { hooks() = std::move(replacement); }
