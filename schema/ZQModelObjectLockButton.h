#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButton.h"

class ZQAttributeBool;
class ZQAttributeSprite;
class ZQAttributeString;
class ZQAttributeStringList;

// A navigation button that stays locked, showing its locked pictures, until it is bought
// ("Unlock" "kInAppPurchase" with "Store Identifier", or "kInGameCurrency" for "Price").
// Once unlocked it leads to the model whose id "Scene" holds ("Destination"
// "kSceneDestination") or to the next section ("kNextSceneDestination").
class ZQBaseModelObjectLockButton : public ZQModelObjectButton {
public:
    explicit ZQBaseModelObjectLockButton(const std::string& name);
    ZQBaseModelObjectLockButton(const ZQBaseModelObjectLockButton& source);

    std::shared_ptr<ZQModelSpriteContainer> lockedImage() const;
    std::shared_ptr<ZQModelSpriteContainer> lockedImageSelected() const;
    const std::string& unlockMethod() const;
    const std::string& storeIdentifier() const;
    // The leading decimal number of "Scene", 0 without one.
    int sceneId() const;
    bool autoFollow() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSprite* m_lockedImage = nullptr;
    ZQAttributeSprite* m_lockedImageSelected = nullptr;
    ZQAttributeStringList* m_unlock = nullptr;
    ZQAttributeString* m_storeIdentifier = nullptr;
    ZQAttributeStringList* m_scene = nullptr;
    ZQAttributeBool* m_autoFollow = nullptr;
};

class ZQModelObjectLockButton : public ZQBaseModelObjectLockButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectLockButton, ZQBaseModelObjectLockButton)

public:
    explicit ZQModelObjectLockButton(const std::string& name) : ZQBaseModelObjectLockButton(name) {}
    ZQModelObjectLockButton(const ZQModelObjectLockButton& source) = default;
    static std::shared_ptr<ZQModelObjectLockButton> create(const std::string& name = "Lock Button") {
        return zqMakeModel<ZQModelObjectLockButton>(name);
    }
};
