/*
 * Splits the character settings in two: a base class with the attribute table, the bound fields
 * and the typed accessors, and a thin class on top that adds the model identity and the factory.
 * The base constructors fill the field pointers through the table, and the accessors then read
 * through them. The derived class adds no state, so each of its constructors just hands over to
 * the matching one of the base.
 */
#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQModelComponent.h"

// The movement physics of a 2D character, which the character copies once when it is
// built: speed limit, bounce, jump, lean, friction, drag and a few switches.
class ZQBaseModelComponentCharacterGameplaySettings : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentCharacterGameplaySettings(const std::string& name);
    // Written out because a defaulted copy would take over the source's pointers, and the
    // accessors would then read the source's attributes.
    ZQBaseModelComponentCharacterGameplaySettings(const ZQBaseModelComponentCharacterGameplaySettings& source);

    const cocos2d::Vec2& maxSpeed() const { return m_maxSpeed->value(); }
    const cocos2d::Vec2& jumpForce() const { return m_jumpForce->value(); }
    float groundThreshold() const { return m_groundThreshold->value(); }
    bool jumpFromGround() const { return m_jumpFromGround->value(); }
    float leftLeanForce() const { return m_leftLeanForce->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    // These five are null until a base constructor has made its table call; the accessors do not
    // check.
    ZQAttributePoint* m_maxSpeed = nullptr;
    ZQAttributePoint* m_jumpForce = nullptr;
    ZQAttributeFloat* m_groundThreshold = nullptr;
    ZQAttributeBool* m_jumpFromGround = nullptr;
    ZQAttributeFloat* m_leftLeanForce = nullptr;
};

// The character settings as the registry makes them.
class ZQModelComponentCharacterGameplaySettings : public ZQBaseModelComponentCharacterGameplaySettings {
    ZQ_MODEL_IDENTITY(ZQModelComponentCharacterGameplaySettings, ZQBaseModelComponentCharacterGameplaySettings)

public:
    explicit ZQModelComponentCharacterGameplaySettings(const std::string& name) : ZQBaseModelComponentCharacterGameplaySettings(name) {}
    ZQModelComponentCharacterGameplaySettings(const ZQModelComponentCharacterGameplaySettings& source) = default;
    static std::shared_ptr<ZQModelComponentCharacterGameplaySettings> create(const std::string& name = "Character Gameplay Settings") {
        return zqMakeModel<ZQModelComponentCharacterGameplaySettings>(name);
    }
};
