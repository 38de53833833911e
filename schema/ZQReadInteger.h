#pragma once

#include <sstream>
#include <string>

// A signed decimal number read from the start of a text the way a stream extraction reads
// it: leading white space skipped, digits up to the first other character; 0 when the text
// does not start with a number, the nearest int limit when the number is out of range.
// Option texts that hold ids or numbers ("Affected asset", "Font", "Mouse Buttons") are
// read with it.
inline int zqReadInteger(const std::string& text) {
    int value = 0;
    std::istringstream stream(text);
    stream >> value;
    return value;
}
