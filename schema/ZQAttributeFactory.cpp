/*
 * Creates attributes from class names held in data. A fixed table pairs each accepted name with a
 * function that constructs that class, and createAttributeByClassName searches it and calls the
 * match. A class can be named in data only if it has a row here.
 */
#include "schema/ZQAttributeFactory.h"

#include <cstring>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDouble.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeAsset.h"
#include "schema/ZQAttributeEntity.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeObject.h"
#include "schema/ZQAttributeObjectAsset.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQAttributeSprite.h"

namespace {

using Maker = ZQBaseAttribute* (*)(const std::string&, ZQModel*);

// Each instantiation gives one attribute class a plain function of the Maker type, since the
// address of a constructor cannot be stored in a table. The class needs a constructor that takes a
// name and a model, and must derive from ZQBaseAttribute.
template <class A>
ZQBaseAttribute* make(const std::string& name, ZQModel* model) {
    return new A(name, model);
}

// The class name is written out as data spells it, so renaming a C++ class must not change the
// string, or stored data would no longer find its row.
struct FactoryRow {
    const char* className;
    Maker maker;
};

// The attribute classes that data may name. Other attribute classes (the string map,
// the key) are deliberately absent.
const FactoryRow kRows[] = {
    {"ZQAttributeAnimation", make<ZQAttributeAnimation>},
    {"ZQAttributeAsset", make<ZQAttributeAsset>},
    {"ZQAttributeColor", make<ZQAttributeColor>},
    {"ZQAttributeEntity", make<ZQAttributeEntity>},
    {"ZQAttributeEntityAsset", make<ZQAttributeEntityAsset>},
    {"ZQAttributeInt", make<ZQAttributeInt>},
    {"ZQAttributeUInt", make<ZQAttributeUInt>},
    {"ZQAttributeBool", make<ZQAttributeBool>},
    {"ZQAttributeFloat", make<ZQAttributeFloat>},
    {"ZQAttributeDouble", make<ZQAttributeDouble>},
    {"ZQAttributeGradient", make<ZQAttributeGradient>},
    {"ZQAttributeMesh", make<ZQAttributeMesh>},
    {"ZQAttributeObject", make<ZQAttributeObject>},
    {"ZQAttributeObjectAsset", make<ZQAttributeObjectAsset>},
    {"ZQAttributePoint", make<ZQAttributePoint>},
    {"ZQAttributeRect", make<ZQAttributeRect>},
    {"ZQAttributeShape", make<ZQAttributeShape>},
    {"ZQAttributeSize", make<ZQAttributeSize>},
    {"ZQAttributeSound", make<ZQAttributeSound>},
    {"ZQAttributeSprite", make<ZQAttributeSprite>},
    {"ZQAttributeString", make<ZQAttributeString>},
    {"ZQAttributeStringList", make<ZQAttributeStringList>},
    {"ZQAttributeVector3D", make<ZQAttributeVector3D>},
    {"ZQAttribute", make<ZQAttribute>},
};

}  // namespace

ZQBaseAttribute* createAttributeByClassName(const std::string& className, const std::string& attributeName,
                                            ZQModel* model) {
    if (className.empty()) return nullptr;
    // The comparison is exact and case-sensitive, and the first match wins. "ZQAttributeMesh"
    // reaches make<ZQAttributeMesh>, which returns a new ZQAttributeMesh; "ZQAttributeSubScene"
    // has no row and falls through to null, so callers must check the result.
    for (const FactoryRow& row : kRows)
        if (className == row.className) return row.maker(attributeName, model);
    return nullptr;
}
