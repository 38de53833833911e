#pragma once

#include <charconv>
#include <string>
#include <vector>

// Numbered store entries hold integers joined by ':' ("3:1", "7:5:120:1700000000"). Reads
// exactly one integer per output into each of `out`, in order; false when the text has
// another number of fields or a field is not a whole integer in its type's range (the
// outputs may then be partly written).
template <class... Ints>
bool readColonFields(const std::string& text, Ints&... out) {
    std::vector<std::string> fields;
    size_t begin = 0;
    for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', begin)) {
        fields.push_back(text.substr(begin, colon - begin));
        begin = colon + 1;
    }
    fields.push_back(text.substr(begin));
    if (fields.size() != sizeof...(Ints)) return false;

    size_t index = 0;
    auto readOne = [&fields, &index](auto& value) {
        const std::string& field = fields[index++];
        const char* end = field.data() + field.size();
        auto [stop, error] = std::from_chars(field.data(), end, value);
        return !field.empty() && error == std::errc() && stop == end;
    };
    return (readOne(out) && ...);
}
