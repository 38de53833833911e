/*
 * Turns score numbers into stored text; the float 123456792 becomes "1.2345679e+08".
 */
#include "services/ZQScoreRecord.h"

#include <cstdio>

template <>
std::string ZQScoreRecord<float>::formatNumber(float value) {
    // The longest finite result, such as "-1.2345678e-38", is far shorter.
    char text[32];
    std::snprintf(text, sizeof(text), "%.8g", static_cast<double>(value));
    return text;
}

template <>
std::string ZQScoreRecord<int32_t>::formatNumber(int32_t value) {
    return std::to_string(value);
}
