#include "ZQResourceTestBase.h"

#include <cstdio>
#include <limits>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModel.h"

std::set<std::string> ZQResourceTestBase::extraKeys() const {
    return {// attributes of the resource classes
            "Size", "Source Rect", "SourceSize", "Format", "Offset", "Has Alpha", "Image Hash", "width", "height",
            "padding", "Animation Speed", "Duration", "Excluded From Atlas", "Speed", "Loop", "Additive Blending",
            "Extension", "Has Skin", "Mesh Hash", "Skin Hash", "Hash",
            // keys of their own
            "points", "oneWayCollisionVector", "nodes", "transform",
            // reference attributes of test models
            "Picture", "Outline", "Run", "Body", "Motion"};
}

namespace zqtest {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string numbers(std::initializer_list<float> values) {
    std::string text = "(";
    bool first = true;
    for (float value : values) {
        text += (first ? "" : ", ") + number(value);
        first = false;
    }
    return text + ")";
}

template <class A>
A* as(const ZQBaseAttribute& attribute) {
    return attribute.classId() == A::staticClassId() ? const_cast<A*>(static_cast<const A*>(&attribute)) : nullptr;
}

std::string floatText(const ZQAttributeFloat& attribute) {
    std::string text = number(attribute.value());
    const bool low = attribute.minimum() != std::numeric_limits<float>::lowest();
    const bool high = attribute.maximum() != std::numeric_limits<float>::max();
    if (low || high)
        text += ", " + (low ? number(attribute.minimum()) : "") + ".." + (high ? number(attribute.maximum()) : "");
    return text;
}

}  // namespace

std::string resourceAttributeLine(const ZQBaseAttribute& attribute) {
    const std::string className = attribute.className();
    std::string line = attribute.name() + ": " + className.substr(std::string("ZQAttribute").size()) + " ";
    if (auto* a = as<ZQAttributeString>(attribute)) return line + "'" + a->value() + "'";
    if (auto* a = as<ZQAttributeBool>(attribute)) return line + (a->value() ? "true" : "false");
    if (auto* a = as<ZQAttributeFloat>(attribute)) return line + floatText(*a);
    if (auto* a = as<ZQAttributeSize>(attribute)) return line + numbers({a->value().width, a->value().height});
    if (auto* a = as<ZQAttributePoint>(attribute)) return line + numbers({a->value().x, a->value().y});
    if (auto* a = as<ZQAttributeRect>(attribute)) {
        const cocos2d::Rect& r = a->value();
        return line + numbers({r.origin.x, r.origin.y, r.size.width, r.size.height});
    }
    auto target = attribute.referencedModel();
    return line + (target ? std::string("-> ") + std::to_string(target->id()) : "none");
}

std::vector<std::string> resourceAttributeLines(const ZQModel& model) {
    std::vector<std::string> lines;
    for (ZQBaseAttribute* attribute : model.attributes()) lines.push_back(resourceAttributeLine(*attribute));
    return lines;
}

void changeResourceAttribute(ZQBaseAttribute& attribute) {
    if (auto* a = as<ZQAttributeString>(attribute)) {
        a->setValue(a->value() + "~", true);
    } else if (auto* a = as<ZQAttributeBool>(attribute)) {
        a->setValue(!a->value(), true);
    } else if (auto* a = as<ZQAttributeFloat>(attribute)) {
        const bool bounded = a->maximum() != std::numeric_limits<float>::max();
        a->setValue(bounded ? a->maximum() - 1.5f : a->value() + 1.5f, true);
    } else if (auto* a = as<ZQAttributeSize>(attribute)) {
        a->mutableValue() = cocos2d::Size(a->value().width + 3, a->value().height + 4);
    } else if (auto* a = as<ZQAttributePoint>(attribute)) {
        a->setValue(a->value() + cocos2d::Vec2(1.5f, -2.5f), true);
    } else if (auto* a = as<ZQAttributeRect>(attribute)) {
        a->mutableValue() = cocos2d::Rect(1, 2, 3, 4);
    }
}

}  // namespace zqtest
