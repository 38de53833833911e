#pragma once

#include "model/ZQModel.h"

// The value of a model's attribute of type A by name, or `fallback` when the model has no
// such attribute of that type.
template <class A, class V>
V zqModelValue(const ZQModel& model, const char* name, V fallback) {
    const auto* attribute = dynamic_cast<const A*>(model.attribute(name));
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}
