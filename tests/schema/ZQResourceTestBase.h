#pragma once

#include <set>
#include <string>
#include <vector>

#include "model/ZQModelTestBase.h"

class ZQBaseAttribute;

// Tests of the resource models: the key dictionary knows every key they write, and the
// names of the reference attributes that test models carry.
class ZQResourceTestBase : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override;
};

namespace zqtest {

// The component tests' one-line attribute descriptions ("Format: String 'png'",
// "width: Float 2048, 128..4096"), with sizes and rectangles as well: "Size: Size (0, 0)".
std::string resourceAttributeLine(const ZQBaseAttribute& attribute);
std::vector<std::string> resourceAttributeLines(const ZQModel& model);

// Gives a value attribute another value within its limits (references are left alone),
// so that a round trip shows every value.
void changeResourceAttribute(ZQBaseAttribute& attribute);

}  // namespace zqtest
