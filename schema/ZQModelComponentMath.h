#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// Adds ("kAdd") or subtracts ("kSubtract") the numbers received on "A" and "B" and sends
// the result on the output named by one space.
class ZQModelComponentMath : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentMath, ZQModelComponent)

public:
    explicit ZQModelComponentMath(const std::string& name);
    ZQModelComponentMath(const ZQModelComponentMath& source);
    static std::shared_ptr<ZQModelComponentMath> create(const std::string& name = "Math") {
        return zqMakeModel<ZQModelComponentMath>(name);
    }

    std::string operators() const { return m_operators->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_operators = nullptr;
};
