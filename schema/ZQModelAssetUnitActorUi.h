#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelAssetUnitActor.h"

class ZQModelSpriteContainer;

// A unit actor of UI screens, which shows an image of its own: an unnamed sprite container
// holding one unnamed sprite, made with the model and not registered. A copy gets a deep
// clone of the source's image.
class ZQModelAssetUnitActorUi : public ZQModelAssetUnitActor {
    ZQ_MODEL_IDENTITY(ZQModelAssetUnitActorUi, ZQModelAssetUnitActor)

public:
    explicit ZQModelAssetUnitActorUi(const std::string& name);
    ZQModelAssetUnitActorUi(const ZQModelAssetUnitActorUi& source);
    static std::shared_ptr<ZQModelAssetUnitActorUi> create(const std::string& name = "") {
        return zqMakeModel<ZQModelAssetUnitActorUi>(name);
    }

    // The actor's own image.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override { return m_image; }

private:
    std::shared_ptr<ZQModelSpriteContainer> m_image;
};
