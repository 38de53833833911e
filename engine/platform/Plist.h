#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

// A value of an XML property list: dictionary, array, string, number or bool. Numbers and
// bools are kept with their text so that callers read them in the form they need.
class PlistValue {
public:
    enum class Kind { NONE, DICT, ARRAY, STRING, NUMBER, BOOL };

    // Parses an XML property list; a NONE value when the text is not one.
    static PlistValue parse(const std::string& xml);

    Kind kind() const { return _kind; }
    bool isDict() const { return _kind == Kind::DICT; }
    // Null when absent or not a dictionary.
    const PlistValue* get(const std::string& key) const;
    const std::map<std::string, PlistValue>& dict() const { return _dict; }
    const std::vector<PlistValue>& array() const { return _array; }
    const std::string& text() const { return _text; }
    float asFloat() const;
    int asInt() const;
    bool asBool() const;

private:
    friend class PlistReader;
    Kind _kind = Kind::NONE;
    std::string _text;
    bool _bool = false;
    std::map<std::string, PlistValue> _dict;
    std::vector<PlistValue> _array;
};

}  // namespace cocos2d
