#include "engine/3d/ObjTextScan.h"

#include <cstring>

namespace cocos2d {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The text's lines one after another: each from its keyword (after its indentation) to its
// end (a line feed, a carriage return, or the first zero byte in it, where the library's
// reading of the line stops).
class Lines {
public:
    Lines(const char* text, size_t size) : _next(text), _end(text + size) {}

    bool next(const char*& keyword, const char*& end) {
        if (_next == _end) return false;
        const char* lineEnd = _next;
        while (lineEnd != _end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        const void* zero = std::memchr(_next, '\0', static_cast<size_t>(lineEnd - _next));
        end = zero ? static_cast<const char*>(zero) : lineEnd;
        keyword = _next;
        while (keyword != end && isBlank(*keyword)) ++keyword;
        _next = lineEnd == _end ? _end : lineEnd + 1;
        return true;
    }

private:
    const char* _next;
    const char* const _end;
};

// Whether the line from `keyword` opens with `word` and a blank after it.
bool opensWith(const char* keyword, const char* end, const char* word) {
    const size_t length = std::strlen(word);
    return static_cast<size_t>(end - keyword) > length && std::memcmp(keyword, word, length) == 0 &&
           isBlank(keyword[length]);
}

// The corners of a face, as the library takes them from the line after its keyword: each
// corner is up to three numbers joined by slashes ("1", "1/2", "1//3", "1/2/3"), and the next
// one starts where it ends, after any blanks.
size_t cornersOf(const char* from, const char* end) {
    const auto skipBlanks = [end](const char* c) {
        while (c != end && isBlank(*c)) ++c;
        return c;
    };
    const auto number = [end](const char* c) {
        while (c != end && *c != '/' && !isBlank(*c)) ++c;
        return c;
    };
    const auto slash = [end](const char* c) { return c != end && *c == '/'; };
    size_t corners = 0;
    for (const char* c = skipBlanks(from); c != end; c = skipBlanks(c)) {
        ++corners;
        c = number(c);
        if (!slash(c)) continue;
        if (slash(++c)) {
            c = number(c + 1);
            continue;
        }
        c = number(c);
        if (slash(c)) c = number(c + 1);
    }
    return corners;
}

}  // namespace

ObjTextCounts scanObjText(const char* text, size_t size) {
    ObjTextCounts counts;
    bool partBreak = true;
    Lines lines(text, size);
    for (const char *keyword, *end; lines.next(keyword, end);) {
        if (keyword == end) continue;
        if (opensWith(keyword, end, "f")) {
            const size_t corners = cornersOf(keyword + 1, end);
            ++counts.faces;
            counts.corners += corners;
            if (corners >= 3) counts.triangles += corners - 2;
            if (partBreak) ++counts.parts;
            partBreak = false;
        } else if (opensWith(keyword, end, "v")) {
            ++counts.positions;
        } else if (opensWith(keyword, end, "vn")) {
            ++counts.normals;
        } else if (opensWith(keyword, end, "vt")) {
            ++counts.texCoords;
        } else if (opensWith(keyword, end, "o") || opensWith(keyword, end, "g") ||
                   opensWith(keyword, end, "usemtl")) {
            partBreak = true;
        }
    }
    return counts;
}

size_t countObjMaterials(const char* text, size_t size) {
    size_t materials = 0;
    Lines lines(text, size);
    for (const char *keyword, *end; lines.next(keyword, end);)
        if (opensWith(keyword, end, "newmtl")) ++materials;
    return materials;
}

}  // namespace cocos2d
