/*
 * Turns one sector of the scene path into drawable shapes and lets nodes be placed along it. The
 * constructor prepares a shader program state from the model; setLevelSectionIndex finds the
 * sector and hands it to bindSector, which makes child shapes from groups of four control points,
 * all sharing that program state. Only the sector's key is kept, so placeNodeOnPath fetches the
 * sector afresh through boundSector and evaluates the same control points.
 */
#include "scene3d/ZQEntityLevelPathCc.h"

#include <algorithm>
#include <new>

#include "engine/3d/Material.h"
#include "engine/renderer/GLProgramState.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSpriteContainer.h"

ZQEntityLevelPathCc* ZQEntityLevelPathCc::create(const std::shared_ptr<ZQModelLevelPath>& model,
                                                 ZQScreenScene3D* scene) {
    auto* entity = new (std::nothrow) ZQEntityLevelPathCc(model, scene);
    if (!entity) return nullptr;
    entity->autorelease();
    return entity;
}

ZQEntityLevelPathCc::ZQEntityLevelPathCc(const std::shared_ptr<ZQModelLevelPath>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene), m_pathModel(model) {
    const int kind = model->material() == "kDefault" ? kShaderMaterialDefault : kShaderMaterialUnlit;
    m_programState = createShaderProgramState(kind, scene, false, false);
    if (!m_programState) return;
    // Paired with the release in the destructor: the state has to last until bindSector wraps it
    // in materials, which happens only once a section key arrives.
    m_programState->retain();
    m_programState->setUniformVec4("diffuseColor", cocos2d::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    m_programState->setUniformInt("receiveShadows", 1);
    m_programState->setUniformInt("is2dMode", scene && scene->isEssential2D() ? 1 : 0);
    m_programState->setUniformFloat("incandescence", model->incandescence());
    m_programState->setUniformFloat("specularIntensity", model->specularIntensity());
    m_programState->setUniformFloat("specularHardness", model->specularHardness());
    const auto* texture = dynamic_cast<ZQAttributeSprite*>(model->attribute("Texture"));
    const bool textured = texture && texture->value();
    m_programState->setUniformInt("hasTexture", textured ? 1 : 0);
    m_programState->setUniformVec2("textureScale", cocos2d::Vec2(1.0f, 1.0f));
    m_programState->setUniformVec2("textureOffset", cocos2d::Vec2(0.0f, 0.0f));
}

ZQEntityLevelPathCc::~ZQEntityLevelPathCc() {
    if (m_programState) m_programState->release();
}

void ZQEntityLevelPathCc::setLevelSectionIndex(int key) {
    ZQEntityCc::setLevelSectionIndex(key);
    ZQScenePath* path = screenScene() ? screenScene()->scenePath() : nullptr;
    if (!path) return;
    if (const ZQPathSector* sector = path->sectorForKey(key)) bindSector(*sector);
}

const ZQPathSector* ZQEntityLevelPathCc::boundSector() const {
    ZQScenePath* path = screenScene() ? screenScene()->scenePath() : nullptr;
    // The key can outlive its sector, so the path is asked whether it still holds the key before
    // the lookup.
    if (!path || m_boundKey == 0 || !path->containsSector(m_boundKey)) return nullptr;
    return path->sectorForKey(m_boundKey);
}

void ZQEntityLevelPathCc::bindSector(const ZQPathSector& sector) {
    // The key is recorded even for a sector of no length, which gets no shapes but still counts as
    // bound.
    m_boundKey = sector.key;
    if (sector.length <= 0.0f) return;
    // Four Bezier control points make a segment: 12 points give 3 segments, and one to three left
    // over are ignored.
    const size_t segments = sector.controlPoints.size() / 4;
    const auto* modelTexture = dynamic_cast<ZQAttributeSprite*>(m_pathModel->attribute("Texture"));
    const bool overlay = screenScene() && screenScene()->isEssential2D();
    for (size_t i = 0; i < segments; ++i) {
        ZQLevelPathShapeCc* shape =
            ZQLevelPathShapeCc::create(screenScene(), m_pathModel, sector, static_cast<uint32_t>(i));
        if (!shape) continue;
        m_lastShape = shape;
        if (m_programState) shape->setMaterial(cocos2d::Material::createWithGLStateProgram(m_programState));
        shape->setGlobalZOrder(getGlobalZOrder());
        std::shared_ptr<ZQModelSpriteContainer> texture = modelTexture ? modelTexture->value() : nullptr;
        const int kind = i < sector.segments.size() ? sector.segments[i].shapeKind : kPathNone;
        // A segment with a shape kind of its own may replace the model's texture. If its texture
        // is null or of another type, the cast fails and the model's stays.
        if (kind != kPathNone && kind != kPathInherited && i < sector.segments.size())
            if (auto own = std::dynamic_pointer_cast<ZQModelSpriteContainer>(sector.segments[i].texture)) texture = own;
        if (texture)
            if (cocos2d::Texture2D* t = texture->getTexture(0)) shape->setTexture(t);
        // The kind is read from the created shape, since the segment's own entry may be missing or
        // kPathInherited.
        if (shape->shapeKind() == kPathStrip || shape->shapeKind() == kPathCubeInside) shape->faceCullingKept = false;
        if (overlay) shape->makeOverlay();
        addChild(shape);
    }
}

void ZQEntityLevelPathCc::setGlobalZOrder(float z) {
    ZQEntityCc::setGlobalZOrder(z);
    if (m_lastShape) m_lastShape->setGlobalZOrder(z);
}

bool ZQEntityLevelPathCc::placeNodeOnPath(cocos2d::Node* node, float x) const {
    const ZQPathSector* sector = boundSector();
    const size_t segments = sector ? sector->controlPoints.size() / 4 : 0;
    // Border transforms stand at the ends of segments, so n segments need n + 1 of them; the up
    // vector below reads both k and k + 1.
    if (!node || segments == 0 || sector->borderTransforms.size() < segments + 1) return false;
    // A parameter past the last segment, from a game's numbers and perhaps beyond any index,
    // falls on the last one.
    x = std::max(0.0f, x);
    // The limit is applied as a float before the cast, because converting a float too large for
    // size_t is undefined. With 3 segments, x = 1.25 gives k = 1 and t = 0.25, and x = 3 gives k =
    // 2 and t = 1, the far end of the track.
    const size_t k = static_cast<size_t>(std::min(x, static_cast<float>(segments - 1)));
    const float t = x - static_cast<float>(k);
    const cocos2d::Vec3* cp = &sector->controlPoints[k * 4];
    const cocos2d::Vec3 p = bezierPoint(t, cp[0], cp[1], cp[2], cp[3]);
    // A point slightly ahead on the curve gives the direction to face. At t = 1 it is evaluated at
    // 1.01, just beyond the segment, so the two points still differ at the end.
    const cocos2d::Vec3 q = bezierPoint(t + 0.01f, cp[0], cp[1], cp[2], cp[3]);
    const cocos2d::Vec3 up = interpolateUpVector(t, sector->borderTransforms[k], sector->borderTransforms[k + 1]);
    node->setPosition3D(p);
    node->setRotationQuat(quaternionLookAt(p, q, up));
    return true;
}
