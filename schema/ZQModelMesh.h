#pragma once

#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttributeBool;
class ZQAttributeString;

// One 3D model file, "data/meshes/ZQModelMesh_ID<id>.<Extension>" (always under the
// literal folder "data"), with hashes of its mesh and skin. "pack_mesh" names the
// player's own packed format; any other extension goes to the engine's model loader.
class ZQBaseModelMesh : public ZQModel {
public:
    explicit ZQBaseModelMesh(const std::string& name);
    ZQBaseModelMesh(const ZQBaseModelMesh& source);

    virtual std::string filePath() const;
    std::string extension() const;
    bool hasSkin() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeString* m_extension = nullptr;
    ZQAttributeBool* m_hasSkin = nullptr;
};

class ZQModelMesh : public ZQBaseModelMesh {
    ZQ_MODEL_IDENTITY(ZQModelMesh, ZQBaseModelMesh)

public:
    explicit ZQModelMesh(const std::string& name) : ZQBaseModelMesh(name) {}
    ZQModelMesh(const ZQModelMesh& source) = default;
    static std::shared_ptr<ZQModelMesh> create(const std::string& name = "") { return zqMakeModel<ZQModelMesh>(name); }
};
