#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "model/ZQAttribute.h"

// Colour stops by exact position (the particle emitters' start and end colours). Stops
// have no order of their own and nothing is interpolated between them; a gradient holds a
// handful, kept in the order they came.
class ZQAttributeGradient : public ZQAttribute {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeGradient)

public:
    using Stops = std::vector<std::pair<float, cocos2d::Color4F>>;

    ZQAttributeGradient(const ZQKeyName& name, ZQModel* model) : ZQAttribute(name, model, 0) {}
    ZQAttributeGradient(const ZQKeyName& name, ZQModel* model, const ZQAttributeGradient& source)
        : ZQAttribute(name, model, source), m_flag(source.m_flag) {
        setStops(source.m_stops, true);
    }

    const Stops& stops() const { return m_stops; }
    // Every call reports unless silent, changed or not.
    void setColorAt(float position, const cocos2d::Color4F& color, bool silent = false);
    void setStops(const Stops& stops, bool silent = false);
    // The colour of the stop at exactly that position; opaque black when there is none.
    cocos2d::Color4F colorAt(float position) const;
    // A one-byte flag of the gradient's editor, 0 when made; copied, never packed.
    unsigned char flag() const { return m_flag; }
    void setFlag(unsigned char flag) { m_flag = flag; }

    // Stops compared bit for bit, as read.
    bool sameStateAs(const ZQBaseAttribute& other) const override {
        const auto& same = static_cast<const ZQAttributeGradient&>(other);
        return ZQAttribute::sameStateAs(other) && m_flag == same.m_flag && m_stops.size() == same.m_stops.size() &&
               (m_stops.empty() ||
                std::memcmp(m_stops.data(), same.m_stops.data(), m_stops.size() * sizeof(Stops::value_type)) == 0);
    }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    // The colour of the stop at exactly that position, made (default colour) when none.
    cocos2d::Color4F& stopAt(float position);

    // The flag first: it takes the room the base leaves at its end.
    unsigned char m_flag = 0;
    Stops m_stops;
};
