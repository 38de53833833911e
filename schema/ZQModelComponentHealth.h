#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponent.h"
#include "common/ZQTruncateToInt.h"

// Hit points and lives of a 2D asset, with the animation and sound of taking damage and a
// delay before death. It also keeps the running count of the lives left, which the game
// sets from "Lives" and counts down; that count is not packed.
class ZQModelComponentHealth : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentHealth, ZQModelComponent)

public:
    explicit ZQModelComponentHealth(const std::string& name);
    ZQModelComponentHealth(const ZQModelComponentHealth& source);
    static std::shared_ptr<ZQModelComponentHealth> create(const std::string& name = "Health") {
        return zqMakeModel<ZQModelComponentHealth>(name);
    }

    std::shared_ptr<ZQModelAnimation> takingDamageAnimation() const { return m_takingDamageAnimation->value(); }
    std::shared_ptr<ZQModelSound> takingDamageSound() const { return m_takingDamageSound->value(); }
    float deathDelay() const { return m_deathDelay->value(); }
    // Truncated toward zero.
    int health() const { return zqTruncateToInt(m_health->value()); }
    int lives() const { return zqTruncateToInt(m_lives->value()); }

    int remainingLives() const { return m_remainingLives; }
    void setRemainingLives(int lives) { m_remainingLives = lives; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAnimation* m_takingDamageAnimation = nullptr;
    ZQAttributeSound* m_takingDamageSound = nullptr;
    ZQAttributeFloat* m_deathDelay = nullptr;
    ZQAttributeFloat* m_health = nullptr;
    ZQAttributeFloat* m_lives = nullptr;
    int m_remainingLives = 1;
};
