/*
 * Turns XML property list text into a tree of PlistValue objects and reads numbers and flags back
 * out of it. parse loads the text into a pugixml document, finds the top element and hands it to
 * PlistReader::read, which recurses through dictionaries and arrays. Scalars keep their source
 * text, and the as... methods convert it on each call.
 */
#include "engine/platform/Plist.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "common/ZQLimits.h"

namespace cocos2d {

class PlistReader {
public:
    // Nesting beyond this is treated as malformed rather than recursed into.
    static constexpr int kMaxDepth = zq::limits::kMaxPlistDepth;

    static PlistValue read(const pugi::xml_node& node, int depth) {
        PlistValue value;
        // The top element has depth 0. A value nested too deep comes back as NONE but still keeps
        // its key or array slot in the parent.
        if (depth > kMaxDepth) return value;
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            value._kind = PlistValue::Kind::DICT;
            for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
                pugi::xml_node item = key.next_sibling();
                // A key with no value after it is dropped: in key a, key b, string x, only b is
                // stored.
                if (!item || std::strcmp(item.name(), "key") == 0) continue;
                // When a key is repeated, the last value wins.
                value._dict[key.text().get()] = read(item, depth + 1);
            }
        } else if (std::strcmp(name, "array") == 0) {
            value._kind = PlistValue::Kind::ARRAY;
            for (pugi::xml_node item : node.children())
                if (item.type() == pugi::node_element) value._array.push_back(read(item, depth + 1));
        } else if (std::strcmp(name, "string") == 0) {
            value._kind = PlistValue::Kind::STRING;
            value._text = node.text().get();
        } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
            value._kind = PlistValue::Kind::NUMBER;
            value._text = node.text().get();
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            value._kind = PlistValue::Kind::BOOL;
            value._bool = name[0] == 't';
            value._text = name;
        }
        return value;
    }
};

PlistValue PlistValue::parse(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return {};
    pugi::xml_node root = doc.child("plist");
    // Without a plist root, the document's own first element is read as the value.
    pugi::xml_node top = root ? root.first_child() : doc.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    return top ? PlistReader::read(top, 0) : PlistValue();
}

// The pointer refers into this value's own map, so it must not outlive it.
const PlistValue* PlistValue::get(const std::string& key) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? nullptr : &it->second;
}

float PlistValue::asFloat() const { return _kind == Kind::BOOL ? (_bool ? 1.0f : 0.0f) : std::strtof(_text.c_str(), nullptr); }

// Out-of-range numbers saturate: the text comes from a game file.
int PlistValue::asInt() const {
    if (_kind == Kind::BOOL) return _bool ? 1 : 0;
    // Parsing stops at the first non-digit, so "3.7" gives 3 and empty text 0; "3000000000" is
    // clamped to 2147483647.
    const long long value = std::strtoll(_text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool PlistValue::asBool() const { return _kind == Kind::BOOL ? _bool : asInt() != 0; }

}  // namespace cocos2d
