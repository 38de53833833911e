#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQBaseAttributeEnum.h"
#include "model/ZQModel.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeSize;
class ZQAttributeString;
class ZQAttributeUInt;
class ZQModelSdk;

// The game's global settings as the editor saved them: orientation and screen fitting,
// design size, application texts, default input keys, per-platform string tables, and the
// SDK descriptions as children. Also the fixed game-field defaults from which every 2D
// game field starts; those are plain members, never packed.
class ZQBaseModelGeneralSettings : public ZQModel {
public:
    enum class Orientation : int { kPortrait = 0, kLandscape = 1 };
    // How the design area is fitted to the window.
    enum class ScreenAdjustment : int { kNoBorder = 0, kFixedHeight = 1, kFixedWidth = 2, kByAspectRatio = 3 };

    class ZQAttributeOrientation : public ZQBaseAttributeEnum<Orientation> {
        ZQ_ATTRIBUTE_IDENTITY(ZQAttributeOrientation)

    public:
        ZQAttributeOrientation(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeEnum(name, model) {}
        ZQAttributeOrientation(const ZQKeyName& name, ZQModel* model, const ZQAttributeOrientation& source)
            : ZQBaseAttributeEnum(name, model, source) {}
    };
    class ZQAttributeScreenAdjustment : public ZQBaseAttributeEnum<ScreenAdjustment> {
        ZQ_ATTRIBUTE_IDENTITY(ZQAttributeScreenAdjustment)

    public:
        ZQAttributeScreenAdjustment(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeEnum(name, model) {}
        ZQAttributeScreenAdjustment(const ZQKeyName& name, ZQModel* model, const ZQAttributeScreenAdjustment& source)
            : ZQBaseAttributeEnum(name, model, source) {}
    };

    // Platform name ("iOS", "Android") to value name to text.
    using PlatformValues = std::map<std::string, std::map<std::string, std::string>>;

    explicit ZQBaseModelGeneralSettings(const std::string& name);
    ZQBaseModelGeneralSettings(const ZQBaseModelGeneralSettings& source);

    const std::string& krVersion() const;
    unsigned lastId() const;
    Orientation orientation() const;
    ScreenAdjustment screenAdjustment() const;
    const cocos2d::Size& designSize() const;
    float gameAngleDirection() const;
    bool scenesRandomized() const;
    const std::string& scoreType() const;
    const std::string& shareScreen() const;
    const std::string& applicationName() const;
    const std::string& resetText() const;
    const std::string& notEnoughCurrencyText() const;
    const std::string& userId() const;

    // The text of a value name in a platform's table: empty when the platform has the
    // table but not the name, nothing when the platform has no table.
    std::optional<std::string> platformSpecificValue(const std::string& platform, const std::string& name) const;
    const PlatformValues& platformSpecificValues() const { return m_platformSpecificValues; }
    PlatformValues& platformSpecificValues() { return m_platformSpecificValues; }

    // The SDK descriptions among the children, in child order.
    std::vector<std::shared_ptr<ZQModelSdk>> sdkModels() const;
    // The first description whose platform, group and SDK id equal these texts exactly.
    std::shared_ptr<ZQModelSdk> findSdk(const std::string& platform, const std::string& groupId,
                                        const std::string& sdkId) const;

    // Seconds between the defeat of the character at this index of the registered
    // characters (the settings store's selected character) and the game over: the larger
    // of its "Camera Flash" and "Game Over Delay"; 1 for an index outside the list.
    static float selectedCharacterGameOverDelay(int selectedIndex);

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

    // Game-field defaults (design units and seconds); the game-field settings copy them.
    cocos2d::Vec2 gravity{0.0f, -50.0f};
    cocos2d::Vec2 moveSpeed{0.0f, 0.0f};
    cocos2d::Vec2 bounceForce{0.0f, 0.0f};
    cocos2d::Vec2 upForce{0.0f, 5.0f};
    cocos2d::Vec2 characterFriction{0.8f, 1.0f};
    float upForceDuration = 0.25f;
    float upForceCounter = 0.0f;
    float groundThreshold = 0.01f;
    float leftLeanForce = 0.0f;
    float rightLeanForce = 0.0f;
    float simulationTimeScale = 1.0f;
    float friction = 0.0f;
    float velocityDrag = 1.0f;  // the game field keeps 1 - velocityDrag
    float rotationScale = 1.0f;
    float restitution = 0.0f;
    float platformFriction = 1.0f;
    float scoreMultiplier = 0.0f;
    float screenMarginX = 300.0f;
    float screenMarginY = 550.0f;
    float gameSpeedMin = 3.0f;
    float gameSpeedMax = 10.0f;
    float gameSpeedIncrease = 0.1f;
    float gameSpeed = 3.0f;
    bool upForceFromGround = false;
    bool fixedRotation = false;
    bool directMovement = false;
    bool forcedMovement = true;
    bool imageDirection = false;

private:
    static const ZQAttributeTable& attributeTable();
    void readPlatformSpecificValues(const ZQPackContext& context);

    ZQAttributeString* m_krVersion = nullptr;
    ZQAttributeUInt* m_lastId = nullptr;
    ZQAttributeOrientation* m_orientation = nullptr;
    ZQAttributeScreenAdjustment* m_screenAdjustment = nullptr;
    ZQAttributeFloat* m_gameAngleDirection = nullptr;
    ZQAttributeBool* m_scenesRandomized = nullptr;
    ZQAttributeSize* m_designSize = nullptr;
    ZQAttributeString* m_scoreType = nullptr;
    ZQAttributeString* m_shareScreen = nullptr;
    ZQAttributeString* m_applicationName = nullptr;
    ZQAttributeString* m_resetText = nullptr;
    ZQAttributeString* m_notEnoughCurrencyText = nullptr;
    ZQAttributeString* m_userId = nullptr;
    PlatformValues m_platformSpecificValues;
};

// The one general-settings model of the running game.
class ZQModelGeneralSettings : public ZQBaseModelGeneralSettings {
    ZQ_MODEL_IDENTITY_NO_CLONE(ZQModelGeneralSettings, ZQBaseModelGeneralSettings)

public:
    explicit ZQModelGeneralSettings(const std::string& name) : ZQBaseModelGeneralSettings(name) {}
    ZQModelGeneralSettings(const ZQModelGeneralSettings& source) = default;

    // The shared instance: made with the defaults and registered with the model
    // controller on first use, and again after destroyInstance.
    static std::shared_ptr<ZQModelGeneralSettings> getInstance();
    // Ends the shared instance's registration and lets it go; holders keep their copy.
    static void destroyInstance();

    // Cloning the general settings yields the one instance itself.
    std::shared_ptr<ZQModel> clone(bool deep, bool registerClone) override { return getInstance(); }
};
