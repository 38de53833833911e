#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Reports presses and releases of touches once a true has arrived on "Enabled".
class ZQModelComponentTouch : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentTouch, ZQModelComponent)

public:
    explicit ZQModelComponentTouch(const std::string& name);
    ZQModelComponentTouch(const ZQModelComponentTouch& source) = default;
    static std::shared_ptr<ZQModelComponentTouch> create(const std::string& name = "Touch") {
        return zqMakeModel<ZQModelComponentTouch>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
