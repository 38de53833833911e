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

// "Format: String 'png'", "width: Float 2048, 128..4096", "Size: Size (0, 0)": what an
// attribute of a resource model is and holds, in one line, so that expected attribute
// tables read like the class descriptions.
std::string resourceAttributeLine(const ZQBaseAttribute& attribute);
std::vector<std::string> resourceAttributeLines(const ZQModel& model);

// Gives a value attribute another value within its limits (references are left alone),
// so that a round trip shows every value.
void changeResourceAttribute(ZQBaseAttribute& attribute);

}  // namespace zqtest
