/*
 * Holds the single set of hooks for the process; set() replaces it whole, so hooks left empty in
 * the new set are unset.
 */
#include "scene3d/ZQScene3DHooks.h"

#include <utility>

namespace {

ZQScene3DHooks& hooksInForce() {
    static ZQScene3DHooks hooks;
    return hooks;
}

}  // namespace

void ZQScene3DHooks::set(ZQScene3DHooks hooks) { hooksInForce() = std::move(hooks); }

const ZQScene3DHooks& ZQScene3DHooks::get() { return hooksInForce(); }
