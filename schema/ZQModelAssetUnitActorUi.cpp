/*
 * Builds the image that a UI unit actor owns and keeps it separate for each copy.
 */
#include "schema/ZQModelAssetUnitActorUi.h"

#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"

ZQModelAssetUnitActorUi::ZQModelAssetUnitActorUi(const std::string& name)
    : ZQModelAssetUnitActor(name), m_image(ZQModelSpriteContainer::create("")) {
    m_image->addChild(ZQModelSprite::create(""));
}

// Copying the pointer instead would make both actors share one container.
ZQModelAssetUnitActorUi::ZQModelAssetUnitActorUi(const ZQModelAssetUnitActorUi& source)
    : ZQModelAssetUnitActor(source),
      m_image(std::static_pointer_cast<ZQModelSpriteContainer>(source.m_image->clone(true, true))) {}
