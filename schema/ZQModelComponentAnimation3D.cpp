/*
 * Keeps the attributes of a 3D model component in one shared table, and moves a mesh found among
 * the children into the mesh attribute on loading. The name constructor declares the attributes
 * from the table; the copy constructor only binds the new object's fields through it. One of the
 * two must happen before an accessor is used, since the field pointers start as null.
 */
#include "schema/ZQModelComponentAnimation3D.h"

const ZQAttributeTable& ZQModelComponentAnimation3D::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelComponentAnimation3D::m_texture),
        zqattr::point("Texture Scale", 1.0f, 1.0f).canOverride(),
        zqattr::point("Texture Offset").canOverride(),
        zqattr::boolean("Subscene Component"),
        zqattr::text("Assigned Texture Name"),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&ZQModelComponentAnimation3D::m_color),
        zqattr::boolean("Enabled").input(),
        zqattr::of<ZQAttributeMesh>("Mesh").bind(&ZQModelComponentAnimation3D::m_mesh),
        zqattr::option("Material").bind(&ZQModelComponentAnimation3D::m_material),
        zqattr::option("Blending"),
        zqattr::boolean("Cast Shadow", true),
        zqattr::boolean("Receive Shadow", true),
        zqattr::boolean("2 Sided"),
        zqattr::boolean("Alpha Test"),
        zqattr::real("Alpha Test Threshold", 0.5f).limits(0, 1),
        zqattr::real("Incandescence"),
        zqattr::real("Specular Intensity"),
        zqattr::real("Specular Hardness"),
        zqattr::vector3("Position").bind(&ZQModelComponentAnimation3D::m_position),
        zqattr::vector3("Rotation").bind(&ZQModelComponentAnimation3D::m_rotation),
        zqattr::vector3("Scale", 1.0f, 1.0f, 1.0f).bind(&ZQModelComponentAnimation3D::m_scale),
    };
    return table;
}

ZQModelComponentAnimation3D::ZQModelComponentAnimation3D(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
    // Must follow declareAttributes, which sets m_texture; before that call the pointer is still
    // null.
    m_texture->setExcludedFromAtlas(true);
}

ZQModelComponentAnimation3D::ZQModelComponentAnimation3D(const ZQModelComponentAnimation3D& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

void ZQModelComponentAnimation3D::unpackConnections(ZQPackContext& context) {
    ZQModelComponent::unpackConnections(context);
    for (const auto& child : children()) {
        if (!child->isKindOf(ZQModelMesh::staticClassId())) continue;
        auto mesh = std::static_pointer_cast<ZQModelMesh>(child);
        // Stored before the child is removed; the local shared_ptr keeps the mesh alive through
        // the removal.
        m_mesh->setValue(mesh);
        removeChild(mesh, false);
        // Leaves the loop at once, as the removal may invalidate the walk over the children;
        // further mesh children stay where they are.
        return;
    }
}
