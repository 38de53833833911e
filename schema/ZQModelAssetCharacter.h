#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelAsset.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeSound;
class ZQAttributeString;
class ZQAttributeStringList;
class ZQModelSound;

// A character that the player controls or that acts on its own in a 2D game: its
// animations and sounds, a few gameplay values, and how a locked character is obtained
// ("Purchase Method" "kInGameCurrency", "kInAppPurchase", "kRewardedVideos" or
// "kWebLink"). Its picture is the image sequence of its "Default Animation".
class ZQBaseModelAssetCharacter : public ZQModelAsset {
public:
    explicit ZQBaseModelAssetCharacter(const std::string& name);
    ZQBaseModelAssetCharacter(const ZQBaseModelAssetCharacter& source);

    std::shared_ptr<ZQModelAnimation> defaultAnimation() const;
    std::shared_ptr<ZQModelAnimation> shootingAnimation() const;
    std::shared_ptr<ZQModelAnimation> bulletAnimation() const;
    std::shared_ptr<ZQModelAnimation> jumpAnimation() const;
    std::shared_ptr<ZQModelAnimation> moveAnimation() const;
    std::shared_ptr<ZQModelAnimation> defeatedAnimation() const;
    std::shared_ptr<ZQModelSound> jumpSound() const;
    std::shared_ptr<ZQModelSound> shootSound() const;
    std::shared_ptr<ZQModelSound> defeatedSound() const;
    std::shared_ptr<ZQModelSound> groundCollisionSound() const;
    bool castShadow() const;
    bool autoTilt() const;
    float gameOverDelay() const;
    float cameraShake() const;
    float cameraFlash() const;
    float fallAttribute() const;
    float price() const;
    const std::string& purchaseMethod() const;
    const std::string& adNetwork() const;
    const std::string& storeIdentifier() const;
    // "Web Link" when it is an http or https address; any other text, which the runtime
    // would hand to the system to open, gives the empty text.
    std::string webLink() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAnimation* m_shootingAnimation = nullptr;
    ZQAttributeAnimation* m_bulletAnimation = nullptr;
    ZQAttributeAnimation* m_jumpAnimation = nullptr;
    ZQAttributeAnimation* m_moveAnimation = nullptr;
    ZQAttributeAnimation* m_defeatedAnimation = nullptr;
    ZQAttributeSound* m_groundCollisionSound = nullptr;
    ZQAttributeSound* m_jumpSound = nullptr;
    ZQAttributeSound* m_shootSound = nullptr;
    ZQAttributeSound* m_defeatedSound = nullptr;
    ZQAttributeFloat* m_gameOverDelay = nullptr;
    ZQAttributeFloat* m_cameraShake = nullptr;
    ZQAttributeFloat* m_cameraFlash = nullptr;
    ZQAttributeFloat* m_fallAttribute = nullptr;
    ZQAttributeBool* m_castShadow = nullptr;
    ZQAttributeBool* m_autoTilt = nullptr;
    ZQAttributeStringList* m_purchaseMethod = nullptr;
    ZQAttributeStringList* m_adNetwork = nullptr;
    ZQAttributeString* m_storeIdentifier = nullptr;
    ZQAttributeString* m_webLink = nullptr;
    ZQAttributeFloat* m_price = nullptr;
};

class ZQModelAssetCharacter : public ZQBaseModelAssetCharacter {
    ZQ_MODEL_IDENTITY(ZQModelAssetCharacter, ZQBaseModelAssetCharacter)

public:
    explicit ZQModelAssetCharacter(const std::string& name) : ZQBaseModelAssetCharacter(name) {}
    ZQModelAssetCharacter(const ZQModelAssetCharacter& source) = default;
    static std::shared_ptr<ZQModelAssetCharacter> create(const std::string& name = "") {
        return zqMakeModel<ZQModelAssetCharacter>(name);
    }
};
