/*
 * Declares the sub-scene's settings and ports from one table shared by every instance, and binds
 * five of them to the members behind the header's getters. "Animation" is declared without a
 * member.
 */
#include "schema/ZQModelComponentSubScene.h"

const ZQAttributeTable& ZQModelComponentSubScene::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSubScene>("Scene").bind(&ZQModelComponentSubScene::m_scene),
        zqattr::boolean("Enabled").input().bind(&ZQModelComponentSubScene::m_enabled),
        zqattr::port("Animation", 1),
        zqattr::vector3("Position").bind(&ZQModelComponentSubScene::m_position),
        zqattr::vector3("Rotation").bind(&ZQModelComponentSubScene::m_rotation),
        zqattr::vector3("Scale", 1.0f, 1.0f, 1.0f).bind(&ZQModelComponentSubScene::m_scale),
    };
    return table;
}

ZQModelComponentSubScene::ZQModelComponentSubScene(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// A copy's member pointers start out null, so they are bound here to its own attributes; the
// getters dereference them unchecked.
ZQModelComponentSubScene::ZQModelComponentSubScene(const ZQModelComponentSubScene& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
