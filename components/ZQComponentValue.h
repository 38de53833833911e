#pragma once

#include "components/ZQComponent.h"

// The value of a component's attribute of type A by name (the placement's override first),
// or `fallback` when it has none of that type.
template <class A, class V>
V zqComponentValue(const ZQComponent& component, const char* name, V fallback) {
    const auto* attribute = dynamic_cast<const A*>(component.attribute(name));
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}
