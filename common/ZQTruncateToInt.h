#pragma once

#include <climits>
#include <cmath>

// A number from game data, a saved file or a script as a whole number, truncated toward
// zero. Values beyond the int range give the nearest int and NaN gives 0, where a plain
// conversion would be undefined. Floats convert to double exactly, so one form serves both.
inline int zqTruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}
