#pragma once

#include "model/ZQAttribute.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"

// How a value type is written under "value" and read back. Specialised per type.
template <class T>
struct ZQValuePacking;

// No members before the value.
struct ZQNoLeadingMembers {
    bool operator==(const ZQNoLeadingMembers&) const { return true; }
};

// An attribute holding one value of type T, packed under "value" in the attributes map.
// `Leading` holds a value class's own small members: as a base it comes before the value,
// in the room the attribute base leaves at its end (a value aligned as a pointer, such as
// a string, would leave that room empty).
template <class T, class Leading = ZQNoLeadingMembers>
class ZQAttributeValue : public ZQAttribute, protected Leading {
public:
    ZQAttributeValue(const ZQKeyName& name, ZQModel* model, int flags, const T& value = T())
        : ZQAttribute(name, model, flags), m_value(value) {}
    ZQAttributeValue(const ZQKeyName& name, ZQModel* model, const ZQAttributeValue& source)
        : ZQAttribute(name, model, source), Leading(source), m_value(source.m_value) {}

    const T& value() const { return m_value; }
    // Direct access for the value types that have no setter of their own (rectangle,
    // size, string map): no clamping, no report.
    T& mutableValue() { return m_value; }

    // The value as unpacking compares it (a read equal to it leaves it as it was).
    bool sameStateAs(const ZQBaseAttribute& other) const override {
        const auto& same = static_cast<const ZQAttributeValue&>(other);
        return ZQAttribute::sameStateAs(other) && m_value == same.m_value &&
               static_cast<const Leading&>(*this) == static_cast<const Leading&>(same);
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        zqCollectKey("value");
    }
    void packAttributes(ZQPackContext& context) override {
        ZQAttribute::packAttributes(context);
        ZQValuePacking<T>::put(context, zqkey::value(), m_value);
    }
    // "value", then the base's "overridden"; the keys are found in one walk over the map.
    void unpackAttributes(ZQPackContext& context) override {
        const auto found = context.findAll<2>({&zqkey::value(), &zqkey::overridden()});
        if (found[0]) {
            // Written only when it differs: the loader reads the general settings again
            // while the loading screen reads them, and an unchanged value must not be a write.
            T read{};
            ZQValuePacking<T>::read(*found[0], read);
            if (!(read == m_value)) m_value = std::move(read);
        }
        readOverridden(found[1]);
    }

protected:
    T m_value;
};
