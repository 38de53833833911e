#pragma once

#include "scene3d/ZQComponent.h"

// The value of a component's attribute of that name (the placement's override when there
// is one), or the fallback when the attribute is missing or of another kind.
template <class A, class V>
V zqComponentValue(const ZQComponent& component, const char* name, V fallback) {
    const auto* attribute = dynamic_cast<const A*>(component.attribute(name));
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}
