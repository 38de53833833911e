#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectAsset.h"

class ZQModelAnimation;
class ZQModelAssetCharacter;
class ZQModelSound;

// The player character placed in a 2D world. It holds nothing of its own: the runtime
// character reads the linked character asset through it. Without a character asset (no
// asset, or one of another class) the accessors give empty pointers, 0 and false.
class ZQModelObjectAssetCharacter : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectAssetCharacter, ZQModelObjectAsset)

public:
    explicit ZQModelObjectAssetCharacter(const std::string& name) : ZQModelObjectAsset(name) {}
    ZQModelObjectAssetCharacter(const ZQModelObjectAssetCharacter& source) = default;
    static std::shared_ptr<ZQModelObjectAssetCharacter> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectAssetCharacter>(name);
    }

    // The linked asset when its class is exactly the character asset's.
    std::shared_ptr<ZQModelAssetCharacter> characterAsset() const;

    std::shared_ptr<ZQModelAnimation> defaultAnimation() const;
    std::shared_ptr<ZQModelAnimation> shootingAnimation() const;
    std::shared_ptr<ZQModelAnimation> bulletAnimation() const;
    std::shared_ptr<ZQModelAnimation> jumpAnimation() const;
    std::shared_ptr<ZQModelAnimation> moveAnimation() const;
    std::shared_ptr<ZQModelAnimation> defeatedAnimation() const;
    std::shared_ptr<ZQModelSound> groundCollisionSound() const;
    std::shared_ptr<ZQModelSound> jumpSound() const;
    std::shared_ptr<ZQModelSound> shootSound() const;
    std::shared_ptr<ZQModelSound> defeatedSound() const;
    float cameraShake() const;
    float cameraFlash() const;
    float fallAttribute() const;
    bool castShadow() const;
    bool autoTilt() const;
};
