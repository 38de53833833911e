#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectManipulator.h"

class ZQAttributeStringList;

// A control of a 2D screen that moves objects by tilting the device: "Control Type"
// "kControlTypeMove" on the axes of "Active Axes" ("kActiveAxeX", "kActiveAxeY").
class ZQModelObjectAccelerometer : public ZQModelObjectManipulator {
    ZQ_MODEL_IDENTITY(ZQModelObjectAccelerometer, ZQModelObjectManipulator)

public:
    explicit ZQModelObjectAccelerometer(const std::string& name);
    ZQModelObjectAccelerometer(const ZQModelObjectAccelerometer& source);
    static std::shared_ptr<ZQModelObjectAccelerometer> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectAccelerometer>(name);
    }

    const std::string& controlType() const;
    const std::string& activeAxes() const;

    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_controlType = nullptr;
    ZQAttributeStringList* m_activeAxes = nullptr;
};
