#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObject.h"

// An area of a screen or a 2D world that turns swipes into input actions. It has no
// settings of its own: the placed object's position, scale, depth and visibility say
// where it is.
class ZQModelObjectSwipeControl : public ZQModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObjectSwipeControl, ZQModelObject)

public:
    explicit ZQModelObjectSwipeControl(const std::string& name) : ZQModelObject(name) {}
    ZQModelObjectSwipeControl(const ZQModelObjectSwipeControl& source) = default;
    static std::shared_ptr<ZQModelObjectSwipeControl> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectSwipeControl>(name);
    }
};
