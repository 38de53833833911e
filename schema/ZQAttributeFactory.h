#pragma once

#include <string>

class ZQBaseAttribute;
class ZQModel;

// A new default attribute of the named class, owned by `model` (construction adds it to
// the model), or null for an empty or unknown class name. Script components and placed
// 3D assets declare attributes in their data by class name.
ZQBaseAttribute* createAttributeByClassName(const std::string& className, const std::string& attributeName,
                                            ZQModel* model);
