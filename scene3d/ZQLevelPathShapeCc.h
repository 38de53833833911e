#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/3d/Mesh.h"
#include "scene3d/ZQSprite3D.h"
#include "scene3d/physics/ZQStaticBody.h"

class ZQModelLevelPath;
class ZQScreenScene3D;
struct ZQPathSector;

// Cross-sections of a track segment.
enum ZQLevelPathShapeKind : int32_t {
    kPathStrip = 0,
    kPathCylinder = 1,
    kPathCubeInside = 2,
    kPathCubeOutside = 3,
    kPathNone = 4,
    kPathInherited = 5,
};

// The generated mesh of one track segment: 8 floats a vertex (position, normal, texture
// coordinate), a triangle list.
struct ZQTrackMesh {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / 8; }
};

// The most samples a segment takes: a sector's length comes from where a game places its
// borders, and one of millions of units would otherwise ask for gigabytes of track. A
// sector reaches it at some 3.6 million units; a real one takes a few hundred samples.
constexpr uint32_t kMaxTrackSamples = 65536;

// Samples along the segment (one per 1000 / 18 units of the sector's length, at least 3 and
// at most kMaxTrackSamples) and the cross-section of `kind` at each (kinds without one give
// an empty mesh). Frames are the segment's start and end border transforms: their up axes
// tilt the track, their scales widen and raise it along an ease curve.
ZQTrackMesh zqBuildTrackMesh(int kind, float sectorLength, const cocos2d::Vec3* controlPoints,
                             const cocos2d::Mat4& startFrame, const cocos2d::Mat4& endFrame);

// A 3D sprite whose meshes are drawn even when the engine's view test would leave them out.
class ZQAlwaysVisibleSprite3D : public ZQSprite3D {
public:
    static ZQAlwaysVisibleSprite3D* create();
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

protected:
    ZQAlwaysVisibleSprite3D() = default;
};

// The drawn track of one segment of a level path's sector: the mesh of the segment's
// shape kind ("kInherited" takes the level-path model's "Shape"). A kind without a
// cross-section leaves the node empty. When the level path has "Physics" on, a static body of
// the mesh's triangles (in physics units, never moved) sits in the scene's physics world.
class ZQLevelPathShapeCc : public ZQSprite3D {
public:
    static ZQLevelPathShapeCc* create(ZQScreenScene3D* scene, const std::shared_ptr<ZQModelLevelPath>& model,
                                      const ZQPathSector& sector, uint32_t segment);

    // Position, normal and texture coordinate: the attributes of generated meshes.
    static const std::vector<cocos2d::MeshVertexAttrib>& vertexAttributes();
    int shapeKind() const { return m_kind; }

    // A static triangle-mesh body over the corners (physics units, three per triangle).
    void createBody(const std::vector<cocos2d::Vec3>& corners, ZQScreenScene3D* scene);
    btRigidBody* body() const { return m_body.body(); }

private:
    ZQLevelPathShapeCc() = default;
    int m_kind = kPathNone;
    ZQBodyOwner m_owner;
    ZQStaticBody m_body;
};
