#pragma once

#include <string>

#include "model/ZQModel.h"

// Values that runtime objects read from a model by attribute name, with a fallback when
// the model lacks the attribute or has one of another class.
template <class A, class V>
V zqAttributeValue(const ZQModel& model, const std::string& name, V fallback) {
    const A* attribute = model.exactAttribute<A>(name);
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}
