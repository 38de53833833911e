/*
 * Holds an enumeration value as a plain int, so callers set it typed while comparing and packing
 * use the number; setting counts and reports a change, whereas unpacking writes the member
 * directly and does neither.
 */
#pragma once

#include "model/ZQAttribute.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackValue.h"

// One value of a fixed enumeration, stored and packed as an int under "enum". The data
// holds no value names; a map without "enum" reads as 0.
template <class E>
class ZQBaseAttributeEnum : public ZQAttribute {
public:
    ZQBaseAttributeEnum(const ZQKeyName& name, ZQModel* model) : ZQAttribute(name, model, 0) {}
    ZQBaseAttributeEnum(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeEnum& source)
        : ZQAttribute(name, model, source), m_value(source.m_value) {}

    E value() const { return static_cast<E>(m_value); }
    int intValue() const { return m_value; }
    void setValue(E value, bool silent = false) {
        // Setting the held value again ends here, so it is neither counted nor reported, even when
        // not silent.
        if (static_cast<int>(value) == m_value) return;
        m_value = static_cast<int>(value);
        valueSet(silent);
    }

    bool sameStateAs(const ZQBaseAttribute& other) const override {
        // The cast is unchecked, so `other` must be of this same class.
        return ZQAttribute::sameStateAs(other) && m_value == static_cast<const ZQBaseAttributeEnum&>(other).m_value;
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        zqCollectKey("enum");
    }
    void packAttributes(ZQPackContext& context) override {
        ZQAttribute::packAttributes(context);
        context.putInt(zqkey::enumValue(), m_value);
    }
    void unpackAttributes(ZQPackContext& context) override {
        // Results come back in the order of the keys listed, null for an absent one.
        const auto found = context.findAll<2>({&zqkey::overridden(), &zqkey::enumValue()});
        readOverridden(found[0]);
        // An absent key overwrites the held value: an attribute holding 3 becomes 0. The number is
        // not checked against E's enumerators.
        m_value = found[1] ? zqpack::asInt(*found[1]) : 0;
    }

private:
    int m_value = 0;
};
