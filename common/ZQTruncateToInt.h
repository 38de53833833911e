#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// A number from game data, a saved file or a script as a whole number, truncated toward
// zero. Values beyond the int range give the nearest int and NaN gives 0, where a plain
// conversion would be undefined. Floats convert to double exactly, so one form serves both.
inline int zqTruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

// A colour channel from a game's numbers or a script as a byte: the low byte of its nearest
// int, so that values within 0 to 255 are themselves and any other value is defined.
inline uint8_t zqLowByte(double value) { return static_cast<uint8_t>(zqTruncateToInt(value)); }
