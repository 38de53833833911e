#pragma once

// The functions every script sees on the global object. Heavy: for .cpp files only.
#include <vector>

#include "script/ZQJsEngine.h"

struct ZQJsGlobalFunction {
    const char* name;
    JSNative native;
    unsigned declaredArguments;
};

// setTimeout, log, warning, error, bezierPoint, HSVtoRGB, in that order.
const std::vector<ZQJsGlobalFunction>& zqJsGlobalFunctions();
