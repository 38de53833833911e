#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectAssetUnit;
class ZQPAnimationObject;

// A unit of a 2D game field: a platform, enemy, decoration, physics object, bullet or
// wheel, placed from a unit model whose asset is an obstacle. Its "Object Type",
// "Movement Type", "Collision Type" and "Destroy Type" decide how it collides, moves and
// dies; its wake-up component when it starts moving and stops; its spawner component turns
// it into an invisible spawner that makes moving copies of itself. One-way shapes let
// objects pass in one direction; characters standing on a unit count as on the ground.
class ZQPObjectAssetUnit : public ZQPObjectAsset {
public:
    // Wake-up modes.
    static constexpr int kNoWakeup = 0;
    static constexpr int kTimeBasedWakeup = 1;
    static constexpr int kCollisionBasedWakeup = 2;

    // Autoreleased; null without a model.
    static ZQPObjectAssetUnit* create(const std::shared_ptr<ZQModelObjectAssetUnit>& model);

    // Logic assets change position and rotation at the next update ("kAdd", "kMultiply",
    // "kReplace"; anything else leaves the value).
    void setPendingPositionXOperation(float value, const std::string& operation);
    void setPendingPositionYOperation(float value, const std::string& operation);
    void setPendingRotationOperation(float value, const std::string& operation);

    void setVisible(bool visible) override;
    void update(float dt) override;
    void setState(int state) override;
    cocos2d::Rect boundingRect() const override;
    // Wakes the unit: its body starts moving at the next update.
    void activate() override;
    void setSpawner(bool spawner) override;
    void setObjectKind(int kind) override;
    void setAlpha(float alpha) override;
    bool castsShadow() const override { return m_collisionType != 0; }
    void createBody(b2World* world, bool allowSkip) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;
    void endContact(ZQPObject* other, b2Contact* contact) override;
    void preSolve(ZQPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void spawn() override;
    float activationDistance() const override;
    float travelLimit() const override;
    void onCreated() override { computeLocalBounds(); }
    bool auxiliaryFlag() const override { return m_lastContactSolid; }

    // Whether a contact along `normal` (in this body's frame) holds the other object: always
    // without a one-way vector, else only from the side the vector points to.
    bool blocksContact(const ZQPObject* other, cocos2d::Vec2 normal) const;

    // A character's bullet spawner: each copy it makes is a shot the character fired.
    void setFiresShots(bool firesShots) { m_firesShots = firesShots; }
    bool firesShots() const { return m_firesShots; }

    int wakeUpMode() const { return m_wakeUpMode; }
    bool isWakePending() const { return m_wakePending; }
    ZQPAnimationObject* idleAnimation() const { return m_idleAnimation; }
    ZQPAnimationObject* deathAnimation() const { return m_deathAnimation; }
    std::shared_ptr<ZQModelObjectAssetUnit> unitModel() const;

protected:
    explicit ZQPObjectAssetUnit(const std::shared_ptr<ZQModelObjectAssetUnit>& model);
    ~ZQPObjectAssetUnit() override;

private:
    struct PendingOperation {
        float value = 0.0f;
        std::string operation = "kNone";
    };

    void readTypes();
    void drawMovement();
    void computeLocalBounds();
    void wake();
    void applyPendingOperations();
    // Characters joined to this unit's body stand on it (or no longer do).
    void setJoinedCharactersOnGround(bool onGround);

    ZQPAnimationObject* m_idleAnimation = nullptr;
    ZQPAnimationObject* m_deathAnimation = nullptr;
    cocos2d::Rect m_localBounds;
    bool m_wakePending = false;
    bool m_lastContactSolid = true;
    // Read every frame: beside the members above rather than after the pending texts.
    bool m_anyPending = false;  // an operation was set since the last apply
    bool m_firesShots = false;
    int m_wakeUpMode = kNoWakeup;
    std::vector<int> m_passThroughIds;
    PendingOperation m_pendingX, m_pendingY, m_pendingRotation;
    ZQSound* m_wakeUpSound = nullptr;
};
