/*
 * Holds what the resource tests share: a list of further key names and helpers that describe or
 * change an attribute. Size and rect attributes are handled here, and other attributes go on to
 * the general describeAttribute and changeAttribute.
 */
#include "ZQResourceTestBase.h"

#include <cstdio>

#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModel.h"
#include "schema/components/ZQAttributeText.h"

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

// Gives "(40, 20)" for 40 and 20, and "()" for no values. The format keeps six significant digits
// and drops trailing zeros, so floats that differ beyond that read the same.
std::string numbers(std::initializer_list<float> values) {
    std::string text = "(";
    for (float value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", value);
        // Text longer than the opening bracket means a number is already there, so a comma is due.
        text += (text.size() > 1 ? ", " : "") + std::string(number);
    }
    return text + ")";
}

}  // namespace

std::string resourceAttributeLine(const ZQBaseAttribute& attribute) {
    // The class id is compared before the cast, which static_cast itself does not check.
    if (attribute.classId() == ZQAttributeSize::staticClassId()) {
        const cocos2d::Size& size = static_cast<const ZQAttributeSize&>(attribute).value();
        return attribute.name() + ": Size " + numbers({size.width, size.height});
    }
    if (attribute.classId() == ZQAttributeRect::staticClassId()) {
        const cocos2d::Rect& rect = static_cast<const ZQAttributeRect&>(attribute).value();
        return attribute.name() + ": Rect " +
               numbers({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
    }
    return describeAttribute(attribute);
}

std::vector<std::string> resourceAttributeLines(const ZQModel& model) {
    // Lines follow the order of the model's attributes, so a changed order shows up in
    // comparisons.
    std::vector<std::string> lines;
    for (ZQBaseAttribute* attribute : model.attributes()) lines.push_back(resourceAttributeLine(*attribute));
    return lines;
}

void changeResourceAttribute(ZQBaseAttribute& attribute) {
    if (attribute.classId() == ZQAttributeSize::staticClassId()) {
        auto& size = static_cast<ZQAttributeSize&>(attribute).mutableValue();
        // Adds to the old size, so a repeated call changes it again: (1, 2) becomes (4, 6), then
        // (7, 10).
        size = cocos2d::Size(size.width + 3, size.height + 4);
    } else if (attribute.classId() == ZQAttributeRect::staticClassId()) {
        // Sets a fixed value, so the change shows just when the rect was not (1, 2, 3, 4) before.
        static_cast<ZQAttributeRect&>(attribute).mutableValue() = cocos2d::Rect(1, 2, 3, 4);
    } else {
        changeAttribute(attribute);
    }
}

}  // namespace zqtest
