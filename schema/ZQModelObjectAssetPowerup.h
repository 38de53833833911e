#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectAsset.h"

class ZQModelAnimation;
class ZQModelAssetPowerup;
class ZQModelSound;

// A powerup placed in a 2D world. It holds nothing of its own: the runtime powerup reads
// the linked powerup asset through it. Without a powerup asset (no asset, or one of another
// class) the accessors give empty pointers and texts, 0 and false.
class ZQModelObjectAssetPowerup : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectAssetPowerup, ZQModelObjectAsset)

public:
    explicit ZQModelObjectAssetPowerup(const std::string& name) : ZQModelObjectAsset(name) {}
    ZQModelObjectAssetPowerup(const ZQModelObjectAssetPowerup& source) = default;
    static std::shared_ptr<ZQModelObjectAssetPowerup> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectAssetPowerup>(name);
    }

    // The linked asset when its class is exactly the powerup asset's.
    std::shared_ptr<ZQModelAssetPowerup> powerupAsset() const;

    std::shared_ptr<ZQModelSound> idleSound() const override;
    std::shared_ptr<ZQModelAnimation> idleAnimation() const;
    std::shared_ptr<ZQModelAnimation> startAnimation() const;
    std::shared_ptr<ZQModelSound> startSound() const;
    std::shared_ptr<ZQModelSound> endSound() const;
    std::string powerupType() const;
    std::string animationPlacement() const;
    std::string animationBehaviour() const;
    int rewardCoins() const;
    int rewardPoints() const;
    int appearanceChance() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    float duration() const;
    float cameraShake() const;
    float cameraFlash() const;
};
