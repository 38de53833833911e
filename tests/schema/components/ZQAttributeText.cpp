/*
 * Turns attributes into one-line descriptions for tables of expected values, and changes
 * attributes so that round trips have something to lose. Both jobs find the concrete class with
 * as<>, which matches class ids exactly, and then hand over to a template for scalars or vectors.
 * While the value text is built, remarks such as limits and emptiness are collected in a notes
 * list, which describeAttribute completes and appends after commas. A new kind of value attribute
 * needs a branch in both value() and changeAttribute(); without one it is described like a
 * reference and left unchanged.
 */
#include "schema/components/ZQAttributeText.h"

#include <cstdio>
#include <limits>
#include <map>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModel.h"
#include "schema/ZQAttributeSprite.h"

namespace zqtest {

namespace {

// "%g" keeps six significant digits and drops trailing zeros: 1.0 shows as "1" and 0.25 as "0.25",
// while values from a million up turn to exponent form unless they fit in six digits.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reads `count` floats in a row from the address given, so callers pass the first member of a
// value whose members lie next to each other in memory.
std::string components(const float* values, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + number(values[i]);
    return text + ")";
}

// Gives null unless the class is exactly A; a subclass does not match. The const is cast away so
// that the describing and the changing functions can share this helper.
template <class A>
A* as(const ZQBaseAttribute& attribute) {
    return attribute.classId() == A::staticClassId() ? const_cast<A*>(static_cast<const A*>(&attribute)) : nullptr;
}

// "lo..hi" with the side left out where the type's own limit holds; empty for none.
template <class T>
std::string limits(T minimum, T maximum) {
    // lowest() is used because min() of a floating type is its smallest positive value. For an
    // unsigned type lowest() is 0, so a minimum of 0 is not shown there, while a Float from 0 to 1
    // gives "0..1".
    const bool low = minimum != std::numeric_limits<T>::lowest(), high = maximum != std::numeric_limits<T>::max();
    if (!low && !high) return "";
    return (low ? number(minimum) : "") + ".." + (high ? number(maximum) : "");
}

// The value and its spread form the returned text; the range and the empty state go to the notes,
// range first.
template <class A>
std::string scalar(const A& attribute, std::vector<std::string>& notes) {
    std::string text = number(attribute.value());
    if (attribute.variableValue() != 0) text += " ± " + number(attribute.variableValue());
    std::string range = limits(attribute.minimum(), attribute.maximum());
    if (!range.empty()) notes.push_back(range);
    if (attribute.hasEmpty()) notes.push_back(attribute.isEmpty() ? "empty" : "may be empty");
    return text;
}

template <class A, int N>
std::string vector(const A& attribute, std::vector<std::string>& notes) {
    std::string text = components(&attribute.value().x, N);
    bool spread = false;
    // One axis with a spread is enough to show the spread of all axes, so (0, 0.5) appears in full
    // as "± (0, 0.5)".
    for (int i = 0; i < N; ++i) spread = spread || A::axis(attribute.variableValue(), i) != 0;
    if (spread) text += " ± " + components(&attribute.variableValue().x, N);
    if (attribute.hasEmpty()) {
        // Collects the letters of the empty axes: with both axes of a point empty the note reads
        // "empty x y", with neither "may be empty". Attributes that cannot be empty get no note.
        std::string axes;
        for (int i = 0; i < N; ++i)
            if (attribute.isAxisEmpty(i)) axes += std::string(" ") + "xyz"[i];
        notes.push_back(axes.empty() ? "may be empty" : "empty" + axes);
    }
    return text;
}

// The stops by position, "0: (1, 1, 1, 1); 1: (0, 0, 0, 1)", with the flag as a note.
std::string gradient(const ZQAttributeGradient& attribute, std::vector<std::string>& notes) {
    // Copied into an ordered map so that the text runs by position, whatever order the attribute
    // keeps its stops in.
    const std::map<float, cocos2d::Color4F> stops(attribute.stops().begin(), attribute.stops().end());
    std::string text = "{";
    for (const auto& [position, color] : stops)
        text += (text.size() > 1 ? "; " : "") + number(position) + ": " + components(&color.r, 4);
    if (attribute.flag() != 0) notes.push_back("flag " + number(attribute.flag()));
    return text + "}";
}

std::string value(const ZQBaseAttribute& attribute, std::vector<std::string>& notes) {
    if (auto* a = as<ZQAttributeBool>(attribute)) return a->value() ? "true" : "false";
    if (auto* a = as<ZQAttributeInt>(attribute)) return scalar(*a, notes);
    if (auto* a = as<ZQAttributeKey>(attribute)) return scalar(*a, notes);
    if (auto* a = as<ZQAttributeUInt>(attribute)) return scalar(*a, notes);
    if (auto* a = as<ZQAttributeFloat>(attribute)) return scalar(*a, notes);
    if (auto* a = as<ZQAttributePoint>(attribute)) return vector<ZQAttributePoint, 2>(*a, notes);
    if (auto* a = as<ZQAttributeVector3D>(attribute)) return vector<ZQAttributeVector3D, 3>(*a, notes);
    if (auto* a = as<ZQAttributeColor>(attribute)) return components(&a->value().r, 4);
    if (auto* a = as<ZQAttributeSize>(attribute)) {
        const float values[2] = {a->value().width, a->value().height};
        return components(values, 2);
    }
    if (auto* a = as<ZQAttributeRect>(attribute)) {
        const cocos2d::Rect& r = a->value();
        const float values[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
        return components(values, 4);
    }
    if (auto* a = as<ZQAttributeFrameEdgeState>(attribute)) return number(a->intValue());
    if (auto* a = as<ZQAttributeGradient>(attribute)) return gradient(*a, notes);
    if (auto* a = as<ZQAttributeString>(attribute)) return "'" + a->value() + "'";
    if (auto* a = as<ZQAttributeStringList>(attribute)) return "'" + a->value() + "'";
    // Ports hold no value and have to leave here; otherwise they would fall through to the
    // reference case below and show "none".
    if (attribute.classId() == ZQAttribute::staticClassId()) return "";
    // Whatever is left is taken as a reference: the class of its target is shown, not its name or
    // id, or "none" without a target.
    auto target = attribute.referencedModel();
    return target ? std::string("-> ") + target->className() : "none";
}

}  // namespace

std::string describeAttribute(const ZQBaseAttribute& attribute) {
    std::string className = attribute.className();
    // The kind is the class name without its prefix, so "ZQAttributeFloat" gives "Float"; the bare
    // base class would give an empty kind and is called "Port" instead.
    std::string kind = className == "ZQAttribute" ? "Port" : className.substr(std::string("ZQAttribute").size());
    std::vector<std::string> notes;
    std::string text = attribute.name() + ": " + kind;
    std::string shown = value(attribute, notes);
    if (!shown.empty()) text += " " + shown;
    // The direction is put in front of the notes that value() has already added, so it directly
    // follows the value whatever limits come after it.
    if (attribute.connectionType() == 1) notes.insert(notes.begin(), "in");
    if (attribute.connectionType() == 2) notes.insert(notes.begin(), "out");
    if (auto* sprite = as<ZQAttributeSprite>(attribute); sprite && sprite->isExcludedFromAtlas())
        notes.push_back("excluded from atlas");
    if (!attribute.multipleLinksAllowed) notes.push_back("single link");
    if (attribute.flags() == 1) notes.push_back("variance");
    if (attribute.overridable) notes.push_back("overridable");
    for (const std::string& note : notes) text += ", " + note;
    return text;
}

std::vector<std::string> describeAttributes(const ZQModel& model) {
    std::vector<std::string> lines;
    for (ZQBaseAttribute* attribute : model.attributes()) lines.push_back(describeAttribute(*attribute));
    return lines;
}

namespace {

template <class A>
void changeScalar(A& attribute, double step) {
    using T = decltype(attribute.value());
    // Only a range closed on both sides counts as bounded. The new value is then a quarter of the
    // way up: 0..1 gives 0.25, and 128..4096 gives 128 + 3968 / 4 = 1120. Otherwise the step is
    // added to the present value.
    const bool bounded =
        attribute.minimum() != std::numeric_limits<T>::lowest() && attribute.maximum() != std::numeric_limits<T>::max();
    T next = bounded ? static_cast<T>(attribute.minimum() + (attribute.maximum() - attribute.minimum()) / 4)
                     : static_cast<T>(attribute.value() + step);
    // Reached when the value already sits at the quarter point; the maximum then makes sure that
    // it changes.
    if (next == attribute.value()) next = attribute.maximum();
    attribute.setValue(next, true);
    // For whole-number types the half step is cut: a step of 3 gives a spread of 1 and 65 gives
    // 32, while a Float's 1.5 gives 0.75.
    attribute.setVariableValue(static_cast<T>(step / 2));
    if (attribute.hasEmpty()) attribute.setEmpty(!attribute.rawEmptyFlag());
}

template <class A, class V, int N>
void changeVector(A& attribute) {
    V next = attribute.value();
    // Each axis moves by a different amount, 1.5, 2.5 and 3.5, and the spreads are 0.25, 0.5 and
    // 0.75, so axes swapped on a round trip do not go unnoticed.
    for (int i = 0; i < N; ++i) A::axis(next, i) += 1.5f + static_cast<float>(i);
    attribute.setValue(next, true);
    V spread;
    for (int i = 0; i < N; ++i) A::axis(spread, i) = 0.25f * static_cast<float>(i + 1);
    attribute.setVariableValue(spread);
}

}  // namespace

// There is no final else: classes that match no branch, ports and references among them, pass
// through untouched. Colours and rectangles get four different numbers so that mixed-up components
// show.
void changeAttribute(ZQBaseAttribute& attribute) {
    if (auto* a = as<ZQAttributeBool>(attribute))
        a->setValue(!a->value(), true);
    else if (auto* a = as<ZQAttributeInt>(attribute))
        changeScalar(*a, 3);
    else if (auto* a = as<ZQAttributeKey>(attribute))
        changeScalar(*a, 65);
    else if (auto* a = as<ZQAttributeUInt>(attribute))
        changeScalar(*a, 3);
    else if (auto* a = as<ZQAttributeFloat>(attribute))
        changeScalar(*a, 1.5);
    else if (auto* a = as<ZQAttributePoint>(attribute))
        changeVector<ZQAttributePoint, cocos2d::Vec2, 2>(*a);
    else if (auto* a = as<ZQAttributeVector3D>(attribute))
        changeVector<ZQAttributeVector3D, cocos2d::Vec3, 3>(*a);
    else if (auto* a = as<ZQAttributeColor>(attribute))
        a->mutableValue() = cocos2d::Color4F(1, 2, 3, 4);
    else if (auto* a = as<ZQAttributeSize>(attribute))
        a->mutableValue() = cocos2d::Size(a->value().width + 3, a->value().height + 4);
    else if (auto* a = as<ZQAttributeRect>(attribute))
        a->mutableValue() = cocos2d::Rect(1, 2, 3, 4);
    else if (auto* a = as<ZQAttributeFrameEdgeState>(attribute))
        a->setValue(static_cast<ZQObjectFrameEdgeState>(a->intValue() + 1), true);
    else if (auto* a = as<ZQAttributeGradient>(attribute))
        a->setColorAt(0.5f, cocos2d::Color4F(0.25f, 0.5f, 0.75f, 1), true);
    else if (auto* a = as<ZQAttributeString>(attribute))
        a->setValue(a->value() + "~", true);
    else if (auto* a = as<ZQAttributeStringList>(attribute))
        a->setValue(a->value() + "~", true);
}

}  // namespace zqtest
