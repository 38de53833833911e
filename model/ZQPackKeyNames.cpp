/*
 * Makes the per-axis keys on first use; the axis indexes the arrays directly, so it must be 0, 1
 * or 2.
 */
#include "model/ZQPackKeyNames.h"

namespace zqkey {

const ZQKeyName& axisEmpty(int axis) {
    static const ZQKeyName keys[3] = {"isXEmpty", "isYEmpty", "isZEmpty"};
    return keys[axis];
}

const ZQKeyName& axisAnimations(int axis) {
    static const ZQKeyName keys[3] = {"animationsX", "animationsY", "animationsZ"};
    return keys[axis];
}

}  // namespace zqkey
