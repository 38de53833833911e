#include "common/ZQControlCharacters.h"

#include <cstdio>

namespace {

void appendEscape(std::string& out, unsigned code) {
    switch (code) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

}  // namespace

std::string zqShowControlCharacters(const std::string& text, ZQTextBytes bytes, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            if (keepLineBreaks && (byte == '\n' || byte == '\t'))
                out += text[i];
            else
                appendEscape(out, byte);
            continue;
        }
        // U+0080 to U+009F: some terminals take them as controls too.
        if (bytes == ZQTextBytes::kOneBytePerCharacter && byte >= 0x80 && byte <= 0x9F) {
            appendEscape(out, byte);
            continue;
        }
        if (bytes == ZQTextBytes::kUtf8 && byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                appendEscape(out, next);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
