#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// Reports one mouse button, whose number "Mouse Buttons" holds as decimal text.
class ZQModelComponentMouseButton : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentMouseButton, ZQModelComponent)

public:
    explicit ZQModelComponentMouseButton(const std::string& name);
    ZQModelComponentMouseButton(const ZQModelComponentMouseButton& source);
    static std::shared_ptr<ZQModelComponentMouseButton> create(const std::string& name = "Mouse Button") {
        return zqMakeModel<ZQModelComponentMouseButton>(name);
    }

    // The watched button's number (0 when the text holds none); read at every press.
    int mouseButton() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_mouseButtons = nullptr;
};
