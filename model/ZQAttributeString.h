#pragma once

#include <climits>
#include <string>

#include "model/ZQAttributeValue.h"
#include "model/ZQPackValue.h"

template <>
struct ZQValuePacking<std::string> {
    static void put(ZQPackContext& c, ZQKeyRef key, const std::string& v) { c.putString(key, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef key, std::string& v) { return c.getString(key, v); }
    static void read(const msgpack_object& o, std::string& v) { zqpack::assignString(o, v); }
};

// What a text value holds beside its text (see ZQAttributeValue).
struct ZQTextLimit {
    int m_maxLength = INT_MAX;
    bool operator==(const ZQTextLimit& other) const { return m_maxLength == other.m_maxLength; }
};

// A text value (bytes as stored, no encoding imposed), cut to a maximum length by its
// setters. Every model's "Name" is one.
class ZQAttributeString : public ZQAttributeValue<std::string, ZQTextLimit> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeString)

public:
    ZQAttributeString(const ZQKeyName& name, ZQModel* model) : ZQAttributeValue(name, model, 0) {}
    ZQAttributeString(const ZQKeyName& name, ZQModel* model, const ZQAttributeString& source)
        : ZQAttributeValue(name, model, source) {
        setMaxLength(source.m_maxLength, true);
    }

    void setValue(const std::string& text, bool silent = false) {
        std::string cut = static_cast<int>(text.size()) > m_maxLength ? text.substr(0, m_maxLength) : text;
        if (cut == m_value) return;
        m_value = std::move(cut);
        valueSet(silent);
    }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length, bool silent = false) {
        m_maxLength = length < 0 ? 0 : length;
        if (static_cast<int>(m_value.size()) > m_maxLength) setValue(m_value, silent);
    }
};
