#pragma once

#include <memory>
#include <string>

#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class LabelBMFont;
}
class ZQModelObjectAssetPowerup;
class ZQPAnimationObject;

// A collectable of a 2D game field. A character touching it becomes its collector; at its
// next update it turns active and applies its effect by "Powerup Type" (coin rewards,
// magnet, strike, invincibility, killing the enemies on screen, checkpoints, gameplay
// settings, the end of the game); after its "Duration" it ends, undoes the effect and goes
// (once its reward labels have risen and faded). Only one powerup of an exclusive type is
// active at a time: a new one ends the old one.
class ZQPObjectAssetPowerup : public ZQPObjectAsset {
public:
    // Autoreleased; null without a model.
    static ZQPObjectAssetPowerup* create(const std::shared_ptr<ZQModelObjectAssetPowerup>& model);

    void setVisible(bool visible) override;
    void update(float dt) override;
    void setState(int state) override;
    // The idle animation's size at the node's scale, around the position in the layer.
    cocos2d::Rect boundingRect() const override;
    // Only once the powerup has a body.
    void activate() override;
    bool castsShadow() const override;
    void setMovementEnabled(bool enabled) override;
    // Only with an idle animation; the fixture is a sensor.
    void createBody(b2World* world, bool allowSkip) override;
    // A character that is not a spawned copy and not dying collects it.
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;

    bool isEffectActive() const { return m_effectActive; }
    std::string powerupTypeName() const;
    ZQPObjectAsset* collector() const { return m_collector; }
    float remainingDuration() const { return m_remainingDuration; }
    ZQPAnimationObject* idleAnimation() const { return m_idleAnimation; }
    ZQPAnimationObject* startAnimation() const { return m_startAnimation; }
    cocos2d::LabelBMFont* coinLabel() const { return m_coins.label; }
    std::shared_ptr<ZQModelObjectAssetPowerup> powerupModel() const;

protected:
    explicit ZQPObjectAssetPowerup(const std::shared_ptr<ZQModelObjectAssetPowerup>& model);
    ~ZQPObjectAssetPowerup() override;

private:
    struct RewardLabel {
        cocos2d::LabelBMFont* label = nullptr;
        bool shown = false;
        float time = 0.0f;
    };

    void activateEffect();
    void deactivateEffect();
    void applyTypeEffect();
    void endTypeEffect();
    void takeStartAnimationOffCollector(bool stop);
    void onStartAnimationEnd();
    void forgetCollector();
    void makeLabel(RewardLabel& reward, bool wanted, int amount);
    void showLabel(RewardLabel& reward, int amount);
    // True when the label finished rising and fading in this update.
    bool advanceLabel(RewardLabel& reward, float dt);
    void followCollector();
    void sitAtScreenCentre();

    ZQPAnimationObject* m_idleAnimation = nullptr;
    ZQPAnimationObject* m_startAnimation = nullptr;
    RewardLabel m_coins;
    RewardLabel m_points;
    bool m_characterConstraint = false;
    bool m_screenConstraint = false;
    bool m_nextCheckpointPending = false;
    bool m_endGamePending = false;
    float m_remainingDuration = 0.0f;
    bool m_isExclusiveType = false;
    bool m_effectActive = false;
    ZQPObjectAsset* m_collector = nullptr;
    ZQSound* m_startSound = nullptr;
    // The idle animation's size, measured once for this powerup.
    mutable bool m_idleSizeKnown = false;
    mutable cocos2d::Size m_idleSize;
};
