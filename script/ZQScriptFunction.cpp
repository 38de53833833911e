/*
 * Turns a function's enum value into its script name by table index; the assertion catches a wrong
 * count of names, not a wrong order.
 */
#include "script/ZQScriptFunction.h"

namespace {

// In the order of the kinds.
const char* const kNames[] = {
    "init", "start", "update", "screenResize", "onRemove", "signal", "requested", "touchBegan", "touchMove", "touchEnded",
};
static_assert(sizeof kNames / sizeof kNames[0] == kZQScriptFunctionCount, "one name for each function");

}  // namespace

const char* zqScriptFunctionName(ZQScriptFunction function) { return kNames[static_cast<size_t>(function)]; }
