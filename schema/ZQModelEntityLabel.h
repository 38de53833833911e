#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelEntity.h"

class ZQModelObjectLabel;

// A text label placed in a 3D scene: the entity gives the placement, and its first child
// that is exactly a 2D label model gives the text, font and behaviour.
class ZQModelEntityLabel : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelEntityLabel, ZQModelEntity)

public:
    explicit ZQModelEntityLabel(const std::string& name) : ZQModelEntity(name) {}
    ZQModelEntityLabel(const ZQModelEntityLabel& source) = default;
    static std::shared_ptr<ZQModelEntityLabel> create(const std::string& name = "") {
        return zqMakeModel<ZQModelEntityLabel>(name);
    }

    // The first child of exactly the label class, or empty.
    std::shared_ptr<ZQModelObjectLabel> labelObject() const;
};
