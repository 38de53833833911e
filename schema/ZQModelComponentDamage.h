#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelComponent.h"
#include "common/ZQTruncateToInt.h"

// How much one hit of an asset takes from another object's health, and for how many
// seconds the hit object is then spared. A 2D character fills one at run time through the
// setters.
class ZQModelComponentDamage : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentDamage, ZQModelComponent)

public:
    explicit ZQModelComponentDamage(const std::string& name);
    ZQModelComponentDamage(const ZQModelComponentDamage& source);
    static std::shared_ptr<ZQModelComponentDamage> create(const std::string& name = "Damage") {
        return zqMakeModel<ZQModelComponentDamage>(name);
    }

    // Hit points, truncated toward zero.
    int damage() const { return zqTruncateToInt(m_damage->value()); }
    float damageDelay() const { return m_damageDelay->value(); }
    // Each clamps, stores and reports only a change.
    void setDamage(int damage) { m_damage->setValue(static_cast<float>(damage)); }
    void setDamageDelay(float delay) { m_damageDelay->setValue(delay); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_damage = nullptr;
    ZQAttributeFloat* m_damageDelay = nullptr;
};
