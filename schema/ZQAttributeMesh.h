#pragma once

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelMesh.h"

// A reference to a 3D model file model. Meshes are shared between entities: one is
// registered with the tree of every model that refers to it, and stays registered when
// such a model is removed.
class ZQAttributeMesh : public ZQBaseAttributeModel<ZQModelMesh> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeMesh)

public:
    ZQAttributeMesh(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeModel(name, model) {}
    ZQAttributeMesh(const ZQKeyName& name, ZQModel* model, const ZQAttributeMesh& source)
        : ZQBaseAttributeModel(name, model, source) {}

    TreeRole treeRole() const override { return TreeRole::kRegisteredWithTree; }
};
