#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponent.h"

// A slide of a 2D asset on a button ("kEventButton"), with its own collision shape,
// animation and sound.
class ZQModelComponentSlide : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentSlide, ZQModelComponent)

public:
    explicit ZQModelComponentSlide(const std::string& name);
    ZQModelComponentSlide(const ZQModelComponentSlide& source);
    static std::shared_ptr<ZQModelComponentSlide> create(const std::string& name = "Slide") {
        return zqMakeModel<ZQModelComponentSlide>(name);
    }

    std::shared_ptr<ZQModelSound> slideSound() const { return m_slideSound->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSound* m_slideSound = nullptr;
};
