/*
 * Turns an attribute class name from data into a new attribute object. createAttributeByClassName
 * compares the name with the rows of a fixed table and calls the matching row's maker, an
 * instantiation of one template that constructs the class from an attribute name and a model. To
 * let data name another class, include its header and give it a row; its constructor must accept
 * those two arguments.
 */
#include "model/ZQAttributeFactory.h"

#include <cstring>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeAnimation.h"
#include "model/ZQAttributeAsset.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDouble.h"
#include "model/ZQAttributeEntity.h"
#include "model/ZQAttributeEntityAsset.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeMesh.h"
#include "model/ZQAttributeObject.h"
#include "model/ZQAttributeObjectAsset.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeShape.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeSound.h"
#include "model/ZQAttributeSprite.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"

namespace {

using Maker = ZQBaseAttribute* (*)(const std::string&, ZQModel*);

// Every instantiation has the same signature, so a class whose constructor takes further defaulted
// arguments, such as the flags of ZQAttributeInt, still fits the table's one function pointer
// type.
template <class A>
ZQBaseAttribute* make(const std::string& name, ZQModel* model) {
    return new A(name, model);
}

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

// Gives null for an empty or unlisted name, so callers must check the result. Names match by exact
// spelling and case.
ZQBaseAttribute* createAttributeByClassName(const std::string& className, const std::string& attributeName,
                                            ZQModel* model) {
    if (className.empty()) return nullptr;
    // Whole strings are compared, so row order does not matter: ZQAttributeInt cannot stop at the
    // row of ZQAttribute, though it begins with the same letters.
    for (const FactoryRow& row : kRows)
        if (className == row.className) return row.maker(attributeName, model);
    return nullptr;
}
