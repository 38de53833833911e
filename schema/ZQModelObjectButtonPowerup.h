#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButton.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributePoint;
class ZQAttributeStringList;

// A button that fires a powerup: "Powerup Selection" (the button's "Action" under another
// name) holds the powerup model's id as decimal text. It shows the powerup's count in a
// label, and refills up to "Max Refill" uses over time.
class ZQBaseModelObjectButtonPowerup : public ZQModelObjectButton {
public:
    explicit ZQBaseModelObjectButtonPowerup(const std::string& name);
    ZQBaseModelObjectButtonPowerup(const ZQBaseModelObjectButtonPowerup& source);

    // The powerup's id: the leading decimal number of "Powerup Selection", 0 without one.
    int powerupSelectionIndex() const;
    bool forceActionOnPress() const;
    // Whether "Layering" is exactly "kAboveCharacter".
    bool isAboveCharacter() const;
    float visibilityThreshold() const;
    const cocos2d::Vec2& labelOffset() const;
    float labelScale() const;
    float labelVerticalSpacing() const;
    bool unlimitedUse() const;
    float maxRefill() const;
    float refillTimeout() const;
    bool refillAtStart() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_forceActionOnPress = nullptr;
    ZQAttributeStringList* m_layering = nullptr;
    ZQAttributeFloat* m_visibilityThreshold = nullptr;
    ZQAttributePoint* m_labelOffset = nullptr;
    ZQAttributeFloat* m_labelScale = nullptr;
    ZQAttributeFloat* m_labelVerticalSpacing = nullptr;
    ZQAttributeBool* m_unlimitedUse = nullptr;
    ZQAttributeFloat* m_maxRefill = nullptr;
    ZQAttributeFloat* m_refillTimeout = nullptr;
    ZQAttributeBool* m_refillAtStart = nullptr;
};

class ZQModelObjectButtonPowerup : public ZQBaseModelObjectButtonPowerup {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonPowerup, ZQBaseModelObjectButtonPowerup)

public:
    explicit ZQModelObjectButtonPowerup(const std::string& name) : ZQBaseModelObjectButtonPowerup(name) {}
    ZQModelObjectButtonPowerup(const ZQModelObjectButtonPowerup& source) = default;
    static std::shared_ptr<ZQModelObjectButtonPowerup> create(const std::string& name = "Action Button") {
        return zqMakeModel<ZQModelObjectButtonPowerup>(name);
    }
};
