/*
 * Turns one segment of a level path into a drawn track and, when the model asks for physics, a
 * static collision body. create() checks the sector's arrays, resolves the shape kind and passes
 * four control points and two border frames to zqBuildTrackMesh(), which sweeps a cross-section
 * along the Bezier curve. The resulting vertices and indices feed both the sprite's mesh and the
 * triangle corners given to createBody(), so what is seen and what is hit share one geometry.
 */
#include "scene3d/ZQLevelPathShapeCc.h"

#include <algorithm>
#include <new>

#include "engine/renderer/GLProgram.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQCollisionShape.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelLevelPath.h"

namespace {

constexpr uint32_t kGlFloat = 0x1406;

// Subtracting the translation leaves the image of the Y axis alone. It keeps the matrix's Y scale,
// so it is not a unit vector in general.
cocos2d::Vec3 upAxis(const cocos2d::Mat4& m) { return m.transformPoint(cocos2d::Vec3(0.0f, 1.0f, 0.0f)) - m.getTranslation(); }

cocos2d::Vec3 scaleOf(const cocos2d::Mat4& m) {
    cocos2d::Vec3 t, s;
    cocos2d::Quaternion r;
    decomposeTransform(m, &t, &r, &s);
    return s;
}

void put(std::vector<float>& out, const cocos2d::Vec3& p, const cocos2d::Vec3& n, float u, float v) {
    const size_t at = out.size();
    out.resize(at + 8);
    float* f = &out[at];
    f[0] = p.x, f[1] = p.y, f[2] = p.z, f[3] = n.x, f[4] = n.y, f[5] = n.z, f[6] = u, f[7] = v;
}

}  // namespace

ZQTrackMesh zqBuildTrackMesh(int kind, float sectorLength, const cocos2d::Vec3* cp, const cocos2d::Mat4& startFrame,
                             const cocos2d::Mat4& endFrame) {
    ZQTrackMesh mesh;
    // A cylinder, like an unresolved inherited kind, ends here with an empty mesh, which create()
    // takes as nothing to draw.
    if (kind != kPathStrip && kind != kPathCubeInside && kind != kPathCubeOutside) return mesh;
    const uint32_t perSample = kind == kPathStrip ? 2 : 8;
    const float samplesF = sectorLength / 1000.0f * 18.0f;
    // The cap is applied while the value is still a float, so the conversion to an integer stays
    // in range. A sector length of 5000 gives 5 * 18 = 90 samples; 100 gives 1.8 and so the
    // minimum of 3.
    const uint32_t n =
        samplesF > 3.0f ? static_cast<uint32_t>(std::min(samplesF, static_cast<float>(kMaxTrackSamples))) : 3u;
    std::vector<cocos2d::Vec3> samples(n);
    for (uint32_t i = 0; i < n; ++i)
        samples[i] = bezierPoint(static_cast<float>(i) / static_cast<float>(n - 1), cp[0], cp[1], cp[2], cp[3]);
    // The texture repeats by curve length, not by sample count: a curve 1000 units long runs v
    // from 0 to 1.3.
    const float textureLength = static_cast<float>(static_cast<double>(bezierLength(cp[0], cp[1], cp[2], cp[3])) * 0.0013);
    const cocos2d::Vec3 startScale = scaleOf(startFrame), endScale = scaleOf(endFrame);
    const cocos2d::Vec3 startUp = upAxis(startFrame), endUp = upAxis(endFrame);
    mesh.vertices.reserve(static_cast<size_t>(n) * perSample * 8);
    for (uint32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The direction points backwards, from the next sample to this one. Both ends use the
        // control handles instead, which give the curve's own tangent there; the last sample has
        // no next one to subtract.
        const cocos2d::Vec3 d = i == 0 ? cp[0] - cp[1] : i == n - 1 ? cp[2] - cp[3] : samples[i] - samples[i + 1];
        const float e = easeInOutQuad(t);
        // Width and height follow the eased parameter, while the up axis below is blended
        // linearly. With widths 1 and 3, t = 0.25 gives e = 0.125 and w = 0.875 + 0.375 = 1.25.
        const float w = (1.0f - e) * startScale.x + e * endScale.x;
        const float h = (1.0f - e) * startScale.y + e * endScale.y;
        const cocos2d::Vec3 up = startUp * (1.0f - t) + endUp * t;
        // r reaches from the centre line to one edge, so a scale of 1 makes a track 200 units
        // wide.
        const cocos2d::Vec3 r = d.cross(up).getNormalized() * w * 100.0f;
        const cocos2d::Vec3 lift = up.getNormalized() * h * 100.0f;
        // (d x up) x d is perpendicular to the track direction and lies on the up side.
        const cocos2d::Vec3 normal = r.cross(d);
        const float v = t * textureLength;
        const cocos2d::Vec3& s = samples[i];
        if (kind == kPathStrip) {
            put(mesh.vertices, s + r, normal, 0.0f, v);
            put(mesh.vertices, s - r, normal, 1.0f, v);
            continue;
        }
        // The sampled curve lies on the floor of an inside cube but on the roof of an outside one,
        // where the second face hangs below it.
        const cocos2d::Vec3 top = kind == kPathCubeInside ? s + lift : s - lift;
        // Eight vertices form four pairs, one per wall: the face on the curve, the +r side, the
        // opposite face and the -r side. Corners are repeated so that each wall has its own
        // quarter of the texture's width.
        put(mesh.vertices, s + r, normal, 0.0f, v);
        put(mesh.vertices, s - r, normal, 0.25f, v);
        put(mesh.vertices, top + r, normal, 0.25f, v);
        put(mesh.vertices, s + r, normal, 0.5f, v);
        put(mesh.vertices, top + r, -normal, 0.5f, v);
        put(mesh.vertices, top - r, -normal, 0.75f, v);
        put(mesh.vertices, top - r, -normal, 0.75f, v);
        put(mesh.vertices, s - r, -normal, 1.0f, v);
    }
    mesh.indices.reserve(static_cast<size_t>(n - 1) * (kind == kPathStrip ? 6 : 24));
    for (uint32_t k = 0; k + 1 < n; ++k) {
        const uint32_t b = k * perSample;
        if (kind == kPathStrip) {
            // Seen from the up side these two triangles run counter-clockwise, so the strip faces
            // up.
            mesh.indices.insert(mesh.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
            continue;
        }
        for (uint32_t p = 0; p < 4; ++p) {
            const uint32_t a = b + 2 * p;
            // Vertex a + 8 is the same corner at the next sample. The first two walls go round the
            // section in one direction and the last two in the other, so the last two reverse
            // their triangles; all four then face into an inside cube and out of an outside one.
            if (p < 2) mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 9, a, a + 9, a + 8});
            else mesh.indices.insert(mesh.indices.end(), {a + 9, a + 1, a, a + 8, a + 9, a});
        }
    }
    return mesh;
}

const std::vector<cocos2d::MeshVertexAttrib>& ZQLevelPathShapeCc::vertexAttributes() {
    static const std::vector<cocos2d::MeshVertexAttrib> attributes = {
        {3, kGlFloat, cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, 12},
        {3, kGlFloat, cocos2d::GLProgram::VERTEX_ATTRIB_NORMAL, 12},
        {2, kGlFloat, cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD, 8},
    };
    return attributes;
}

ZQAlwaysVisibleSprite3D* ZQAlwaysVisibleSprite3D::create() {
    auto* sprite = new (std::nothrow) ZQAlwaysVisibleSprite3D();
    if (!sprite || !sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// The engine's 3D sprite applies no view test of its own, so the sprite's draw queues every
// mesh already: drawing them again would only draw them twice.
void ZQAlwaysVisibleSprite3D::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) {
    ZQSprite3D::draw(renderer, transform, flags);
}

ZQLevelPathShapeCc* ZQLevelPathShapeCc::create(ZQScreenScene3D* scene, const std::shared_ptr<ZQModelLevelPath>& model,
                                               const ZQPathSector& sector, uint32_t segment) {
    auto* shape = new (std::nothrow) ZQLevelPathShapeCc();
    if (!shape || !shape->init()) {
        delete shape;
        return nullptr;
    }
    shape->autorelease();
    // Segment 2 needs 12 control points and 4 border transforms. A sector that is too short yields
    // a valid empty node of kind kPathNone, not null.
    if (segment >= sector.segments.size() || sector.controlPoints.size() < (segment + 1) * 4 ||
        sector.borderTransforms.size() < segment + 2)
        return shape;
    int kind = sector.segments[segment].shapeKind;
    if (kind == kPathInherited) kind = model ? model->shape() : kPathNone;
    // Stored before the mesh is built, so shapeKind() reports the resolved kind even when the node
    // stays empty.
    shape->m_kind = kind;
    const ZQTrackMesh track = zqBuildTrackMesh(kind, sector.length, &sector.controlPoints[segment * 4],
                                               sector.borderTransforms[segment], sector.borderTransforms[segment + 1]);
    if (track.vertices.empty()) return shape;
    cocos2d::Mesh* mesh = cocos2d::Mesh::create(track.vertices, 8, track.indices, vertexAttributes());
    mesh->setTransparent(false);
    shape->addMesh(mesh);
    shape->setBlendFunc(cocos2d::BlendFunc::DISABLE);
    if (model && model->hasPhysics()) {
        std::vector<cocos2d::Vec3> corners;
        corners.reserve(track.indices.size());
        // The shared vertices are expanded into three separate corners per triangle, the layout
        // createBody() expects. Only the position, the first three of the eight floats, is used.
        for (uint32_t index : track.indices) {
            const float* p = &track.vertices[static_cast<size_t>(index) * 8];
            corners.emplace_back(cocos2d::Vec3(p[0], p[1], p[2]) / zqbt::kSceneUnitsPerPhysicsUnit);
        }
        shape->createBody(corners, scene);
    }
    shape->setLightMask(1);
    return shape;
}

void ZQLevelPathShapeCc::createBody(const std::vector<cocos2d::Vec3>& corners, ZQScreenScene3D* scene) {
    // The body receives the address of m_owner, so the node is filled in first. m_owner is
    // declared before m_body and therefore outlives it during destruction.
    m_owner.node = this;
    ZQDiscreteDynamicsWorld* world = scene ? scene->physicsWorld() : nullptr;
    // 32-bit indices: a long section's track must not wrap around at 65,536 corners.
    m_body.create(world, createMeshShape(corners, cocos2d::Vec3(1.0f, 1.0f, 1.0f)), nullptr,
                  btTransform::getIdentity(), &m_owner, "a level path");
}
