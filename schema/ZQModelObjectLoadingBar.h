#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObject.h"

// The bar by which the loading screen shows how far loading has come. Its data belongs to
// the small set read before the loader thread starts.
class ZQModelObjectLoadingBar : public ZQModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObjectLoadingBar, ZQModelObject)

public:
    explicit ZQModelObjectLoadingBar(const std::string& name) : ZQModelObject(name) {}
    ZQModelObjectLoadingBar(const ZQModelObjectLoadingBar& source) = default;
    static std::shared_ptr<ZQModelObjectLoadingBar> create(const std::string& name = "Loading Bar") {
        return zqMakeModel<ZQModelObjectLoadingBar>(name);
    }
};
