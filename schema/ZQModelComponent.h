#pragma once

#include <memory>
#include <string>

#include "schema/ZQBaseModelComponent.h"

// Base of every component model, 2D behaviours and 3D components alike: "Name", then the
// "Self" port, then the attributes of the concrete class. The runtime component of a
// model is chosen by the model's exact class.
class ZQModelComponent : public ZQBaseModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponent, ZQBaseModelComponent)

public:
    explicit ZQModelComponent(const std::string& name) : ZQBaseModelComponent(name) {}
    ZQModelComponent(const ZQModelComponent& source) = default;
};
