/*
 * Turns Base64 text into bytes through a bit accumulator, building the result in a vector and
 * copying it to a malloc buffer only once the whole input has proved valid.
 */
#include "engine/base/Base64.h"

#include <cstdlib>
#include <vector>

namespace cocos2d {

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!in) return 0;
    std::vector<unsigned char> bytes;
    unsigned int bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        unsigned char c = in[i];
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int value = sextet(c);
        if (value < 0 || padding) return 0;  // a stray character, or data after padding
        // Each character adds six bits, and a byte leaves once eight are waiting: "TW" gives 19
        // and 22, so bits is 1238 with 12 counted, and 1238 >> 4 is 77, 'M', with four bits left
        // over.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<unsigned char>((bits >> bitCount) & 0xFF));
        }
    }
    // Two or three characters in a last group leave four or two spare bits, which are dropped; one
    // alone leaves six, too few for a byte.
    if (bitCount >= 6 || bytes.empty()) return 0;  // a lone trailing character
    *out = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (!*out) return 0;
    for (size_t i = 0; i < bytes.size(); ++i) (*out)[i] = bytes[i];
    return static_cast<int>(bytes.size());
}

}  // namespace cocos2d
