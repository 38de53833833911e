#include "common/ZQControlCharacters.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The control character that starts at `at`: its code, and how many bytes it takes (0 when
// none starts there).
struct Control {
    unsigned code = 0;
    size_t length = 0;
};

Control controlAt(const std::string& text, size_t at, ZQTextBytes bytes, bool keepLineBreaks) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) return {};
    if (byte < 0x20 || byte == 0x7F) {
        if (keepLineBreaks && (byte == '\n' || byte == '\t')) return {};
        return {byte, 1};
    }
    // U+0080 to U+009F: some terminals take them as controls too.
    if (bytes == ZQTextBytes::kOneBytePerCharacter) return byte <= 0x9F ? Control{byte, 1} : Control{};
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) return {next, 2};
    }
    return {};
}

// Whether the eight bytes are all printable ASCII (0x20 to 0x7E), as nearly all of a log
// line is: a control can start only at another byte.
bool printableAscii(const std::string& text, size_t at) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    uint64_t eight = 0;
    std::memcpy(&eight, text.data() + at, sizeof eight);
    // A high bit for a byte below 0x20 (the lowest of them at least), and for one of 0x7F or
    // more, whether as it is or once one more.
    const uint64_t belowSpace = (eight - 0x20 * kOnes) & ~eight;
    const uint64_t delOrMore = (eight + kOnes) | eight;
    return ((belowSpace | delOrMore) & kHighBits) == 0;
}

// The first place from `at` on that is not printable ASCII, or the text's end, or a place
// shortly before either: eight bytes at a time, the last eight of the text for what is left.
size_t skipPrintableAscii(const std::string& text, size_t at) {
    constexpr size_t kWord = 8;
    for (; at + kWord <= text.size(); at += kWord) {
        if (!printableAscii(text, at)) return at;
    }
    if (at < text.size() && text.size() >= kWord && printableAscii(text, text.size() - kWord)) return text.size();
    return at;
}

}  // namespace

std::string zqShowControlCharacters(const std::string& text, ZQTextBytes bytes, bool keepLineBreaks) {
    // Every line a game logs comes through here: the text between two controls is copied
    // whole, and a text without any (nearly every line) is copied once, as it is.
    std::string out;
    size_t runStart = 0;
    for (size_t at = skipPrintableAscii(text, 0); at < text.size(); at = skipPrintableAscii(text, at)) {
        const Control control = controlAt(text, at, bytes, keepLineBreaks);
        if (control.length == 0) {
            ++at;
            continue;
        }
        out.append(text, runStart, at - runStart);
        appendEscape(out, control.code);
        at += control.length;
        runStart = at;
    }
    // No control: the text as it is (runStart is past each control found).
    if (runStart == 0) return text;
    out.append(text, runStart, text.size() - runStart);
    return out;
}
