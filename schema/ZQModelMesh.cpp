/*
 * Describes a mesh file by its extension and skin flag, and builds the file's path from the
 * model's id and that extension.
 */
#include "schema/ZQModelMesh.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQResourcePath.h"

const ZQAttributeTable& ZQBaseModelMesh::attributeTable() {
    // The two hashes have no member bound to them, so they exist as attributes but have no
    // accessor in this class.
    static const ZQAttributeTable table = {
        zqattr::text("Extension", "obj").bind(&ZQBaseModelMesh::m_extension),
        zqattr::boolean("Has Skin").bind(&ZQBaseModelMesh::m_hasSkin),
        zqattr::text("Mesh Hash"),
        zqattr::text("Skin Hash"),
    };
    return table;
}

ZQBaseModelMesh::ZQBaseModelMesh(const std::string& name) : ZQModel(name) { declareAttributes(this, attributeTable()); }

ZQBaseModelMesh::ZQBaseModelMesh(const ZQBaseModelMesh& source) : ZQModel(source) {
    bindAttributes(this, attributeTable());
}

// Always under the literal folder "data", whatever the controller's data folder.
std::string ZQBaseModelMesh::filePath() const {
    // With id 7 and the default extension this gives "data/meshes/ZQModelMesh_ID7.obj"; a changed
    // id or extension changes the path at the next call.
    return zqResourcePath("data", "/meshes/ZQModelMesh_ID", id(), extension());
}

std::string ZQBaseModelMesh::extension() const { return m_extension ? m_extension->value() : std::string(); }

bool ZQBaseModelMesh::hasSkin() const { return m_hasSkin && m_hasSkin->value(); }
