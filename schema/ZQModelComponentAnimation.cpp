/*
 * Declares the attributes of a frame animation placed in a 3D scene and binds the two that the
 * header's getters read, the animation and the depth order. The other entries have no member
 * pointer in this class.
 */
#include "schema/ZQModelComponentAnimation.h"

const ZQAttributeTable& ZQModelComponentAnimation::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::of<ZQAttributeAnimation>("Animation").bind(&ZQModelComponentAnimation::m_animation),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f),
        zqattr::port("End", 2),
        zqattr::boolean("Additive Blending"),
        zqattr::boolean("3D Mode", true),
        zqattr::integer("Depth Order").bind(&ZQModelComponentAnimation::m_depthOrder),
        zqattr::boolean("Billboard"),
        zqattr::boolean("2 Sided"),
        zqattr::vector3("Position 3D"),
        zqattr::vector3("Rotation 3D"),
        zqattr::point("Scale 3D", 1.0f, 1.0f),
        zqattr::boolean("Looped"),
    };
    return table;
}

ZQModelComponentAnimation::ZQModelComponentAnimation(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// The two bound pointers are null after the base copy; binding points them at this component's
// attributes, not the source's.
ZQModelComponentAnimation::ZQModelComponentAnimation(const ZQModelComponentAnimation& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
