#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// Pushes a 2D asset with a linear and an angular velocity, each with a multiplier, on a
// button or a collision ("Event": "kEventButton" or "kEventCollision").
class ZQBaseModelComponentMotor : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentMotor(const std::string& name);
    ZQBaseModelComponentMotor(const ZQBaseModelComponentMotor& source);

    // "Affected asset" read as a decimal number (0 when it holds none).
    int affectedAsset() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_affectedAsset = nullptr;
};

// The motor behaviour as the registry makes it.
class ZQModelComponentMotor : public ZQBaseModelComponentMotor {
    ZQ_MODEL_IDENTITY(ZQModelComponentMotor, ZQBaseModelComponentMotor)

public:
    explicit ZQModelComponentMotor(const std::string& name) : ZQBaseModelComponentMotor(name) {}
    ZQModelComponentMotor(const ZQModelComponentMotor& source) = default;
    static std::shared_ptr<ZQModelComponentMotor> create(const std::string& name = "Motor") {
        return zqMakeModel<ZQModelComponentMotor>(name);
    }
};
