#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModel.h"

// The attribute values that 2D behaviours read from their component models by name, with a
// neutral value when the model lacks the attribute.
namespace zqbehaviour {

// A text or option attribute of that name, or null.
inline ZQAttributeString* textAttribute(const ZQModel& model, const std::string& name) {
    if (ZQAttributeString* attribute = model.stringAttribute(name)) return attribute;
    return model.exactAttribute<ZQAttributeStringList>(name);
}

inline std::string text(const ZQModel& model, const std::string& name) {
    const ZQAttributeString* attribute = textAttribute(model, name);
    return attribute ? attribute->value() : std::string();
}

inline bool flag(const ZQModel& model, const std::string& name) {
    const auto* attribute = model.exactAttribute<ZQAttributeBool>(name);
    return attribute && attribute->value();
}

inline float number(const ZQModel& model, const std::string& name, float fallback = 0.0f) {
    const auto* attribute = model.exactAttribute<ZQAttributeFloat>(name);
    return attribute ? attribute->value() : fallback;
}

inline cocos2d::Vec2 point(const ZQModel& model, const std::string& name, cocos2d::Vec2 fallback = {}) {
    const auto* attribute = model.exactAttribute<ZQAttributePoint>(name);
    return attribute ? attribute->value() : fallback;
}

// The model a reference attribute of class A names, or null.
template <class A>
auto reference(const ZQModel& model, const std::string& name) -> std::remove_cv_t<std::remove_reference_t<decltype(std::declval<A>().value())>> {
    const A* attribute = model.exactAttribute<A>(name);
    if (!attribute) return {};
    return attribute->value();
}

}  // namespace zqbehaviour
