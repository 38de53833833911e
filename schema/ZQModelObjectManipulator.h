#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeFloat;
class ZQAttributeStringList;

// A control of a 2D screen that moves the game field's manipulated objects by touch, with
// a sensitivity and a style ("Control Style" "kControlStyleAbsolute" follows the finger).
class ZQModelObjectManipulator : public ZQModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObjectManipulator, ZQModelObject)

public:
    explicit ZQModelObjectManipulator(const std::string& name);
    ZQModelObjectManipulator(const ZQModelObjectManipulator& source);
    static std::shared_ptr<ZQModelObjectManipulator> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectManipulator>(name);
    }

    float sensitivity() const;
    const std::string& controlStyle() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_sensitivity = nullptr;
    ZQAttributeStringList* m_controlStyle = nullptr;
};
