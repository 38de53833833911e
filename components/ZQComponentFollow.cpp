#include "components/ZQComponentFollow.h"

#include <algorithm>
#include <cmath>

#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentAnimationCurve.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelComponentFollow.h"

namespace {
namespace zq_follow {

// A new trail point once the entity is this far (squared, scene units) from the last one.
constexpr float kTrailStepSquared = 200.0f;
// Copy i is sized by the curve's value at i / 30: its index read as frames of 1/30 s.
constexpr float kCurveFramesPerSecond = 30.0f;
// Points kept beyond the one the last copy needs: the newest segment changes every frame
// and may shorten, so the walk can reach a little further than it did.
constexpr size_t kSpareTrailPoints = 2;

// A size the curve cannot give (not a finite number) leaves the copy as it was.
void scaleBy(ZQSprite3D* copy, float scale) {
    if (!std::isfinite(scale)) return;
    copy->setScaleX(scale);
    copy->setScaleY(scale);
    copy->setScaleZ(scale);
}

}  // namespace zq_follow
}  // namespace

ZQComponentFollow::ZQComponentFollow() = default;

ZQComponentFollow::~ZQComponentFollow() {
    for (ZQSprite3D* copy : m_copies) {
        copy->removeFromParent();
        copy->release();
    }
}

void ZQComponentFollow::init() {
    auto model = std::dynamic_pointer_cast<ZQModelComponentFollow>(getModel());
    if (!model || model->modelToCopy().empty() || !compound() || !entity()) return;
    m_sourceComponent = dynamic_cast<ZQComponentAnimation3D*>(compound()->componentByName(model->modelToCopy()));
    if (!m_sourceComponent || !m_sourceComponent->sprite3D()) {
        m_sourceComponent = nullptr;
        return;
    }
    m_source = m_sourceComponent->sprite3D();
    m_source->setVisible(false);
    addCopies(model->copies());
}

void ZQComponentFollow::addCopies(int count) {
    ZQScreenScene3D* world = entity() ? entity()->screenScene() : nullptr;
    const auto* mesh = m_sourceComponent ? dynamic_cast<ZQAttributeMesh*>(m_sourceComponent->attribute("Mesh")) : nullptr;
    if (!world || !mesh || !m_source) return;
    const cocos2d::Mesh* sourceMesh = m_source->getMesh();
    for (int i = 0; i < count && m_copies.size() < static_cast<size_t>(ZQModelComponentFollow::kMaxCopies); ++i) {
        ZQSprite3D* copy = ZQSprite3D::createFromMeshModel(mesh->value());
        if (!copy) return;
        copy->setBlendFunc(cocos2d::BlendFunc::DISABLE);
        copy->setLightMask(m_source->getLightMask());
        copy->setScaleX(m_source->getScaleX());
        copy->setScaleY(m_source->getScaleY());
        copy->setScaleZ(m_source->getScaleZ());
        copy->setCameraMask(2, true);
        if (copy->getMesh()) copy->getMesh()->setTransparent(false);
        // Its own material: each copy is lit by the lights near it.
        if (sourceMesh && sourceMesh->getMaterial()) copy->setMaterial(sourceMesh->getMaterial()->clone());
        copy->retain();
        m_copies.push_back(copy);
        world->addChild(copy);
    }
}

void ZQComponentFollow::removeLastCopy() {
    if (m_copies.empty()) return;
    m_copies.back()->removeFromParent();
    m_copies.back()->release();
    m_copies.pop_back();
}

void ZQComponentFollow::onNumber(ZQComponent*, ZQBaseAttribute* port, float value) {
    if (!isAttributeNamed(port, "Copies") || std::isnan(value)) return;
    const float change = std::trunc(value - static_cast<float>(m_copies.size()));
    if (change > 0.0f)
        addCopies(change >= static_cast<float>(ZQModelComponentFollow::kMaxCopies) ? ZQModelComponentFollow::kMaxCopies
                                                                                   : static_cast<int>(change));
    for (float removed = 0.0f; removed < -change && !m_copies.empty(); removed += 1.0f) removeLastCopy();
}

void ZQComponentFollow::onCurve(ZQComponent*, ZQBaseAttribute* port, ZQComponent* curve) {
    if (!isAttributeNamed(port, "Curve")) return;
    const auto* sender = dynamic_cast<const ZQComponentAnimationCurve*>(curve);
    const ZQAnimationCurve* received = sender ? sender->curve() : nullptr;
    m_curve = received ? std::make_unique<ZQAnimationCurve>(*received) : nullptr;
}

float ZQComponentFollow::space() const {
    const auto* space = dynamic_cast<const ZQAttributeFloat*>(attribute("Space"));
    return space ? space->value() : 0.0f;
}

void ZQComponentFollow::update(float) {
    ZQEntityAssetCc* owner = entity();
    if (!owner) return;
    const cocos2d::Vec3 position = owner->getPosition3D();
    if (m_trail.empty()) m_trail.assign(2, position);
    placeCopies();
    recordTrail(position);
}

// Copy i rides "Space" x i behind the newest trail point, measured along the trail; one
// beyond the trail's end sits at its end. A copy turns to face the one ahead, and takes
// its size from the curve, only while it lies beyond the newest segment.
void ZQComponentFollow::placeCopies() {
    if (!m_source) return;
    const float spacing = space();
    const cocos2d::Vec3 offset = m_source->getPosition3D();
    const cocos2d::Quaternion sourceRotation = m_source->getRotationQuat();
    for (size_t i = 0; i < m_copies.size(); ++i) {
        ZQSprite3D* copy = m_copies[i];
        float target = spacing * static_cast<float>(i);
        float acc = 0.0f;
        for (size_t j = 0; j + 1 < m_trail.size(); ++j) {
            const cocos2d::Vec3& from = m_trail[j];
            const cocos2d::Vec3& to = m_trail[j + 1];
            const float seg = from.distance(to);
            acc += seg;
            if (j + 2 == m_trail.size()) target = acc;
            if (acc >= target) {
                const cocos2d::Vec3 point = seg == 0.0f ? from : from.lerp(to, (target - (acc - seg)) / seg);
                copy->setPosition3D(point + offset);
                break;
            }
            if (i > 0) {
                const cocos2d::Quaternion facing =
                    quaternionLookAt(m_copies[i - 1]->getPosition3D(), copy->getPosition3D(), cocos2d::Vec3(0, 1, 0));
                copy->setRotationQuat(facing * sourceRotation);
                if (m_curve)
                    zq_follow::scaleBy(copy, m_curve->valueAt(static_cast<float>(i) / zq_follow::kCurveFramesPerSecond));
            }
        }
    }
}

// The newest point follows the entity; a new one is laid every 14.14 scene units. The
// trail keeps what the most copies a "Copies" signal may ask for would need, so that copies
// added later take their places along the way already travelled; points beyond that are
// dropped, so that a long run neither grows the trail nor slows the walk without bound.
void ZQComponentFollow::recordTrail(const cocos2d::Vec3& position) {
    m_trail[0] = position;
    if (position.distanceSquared(m_trail[1]) > zq_follow::kTrailStepSquared) m_trail.insert(m_trail.begin(), position);
    const float needed = space() * static_cast<float>(ZQModelComponentFollow::kMaxCopies - 1);
    float acc = 0.0f;
    size_t last = 1;  // the far end of the first segment that reaches `needed`
    while (last + 1 < m_trail.size() && acc < needed) {
        acc += m_trail[last - 1].distance(m_trail[last]);
        if (acc < needed) ++last;
    }
    const size_t keep = std::max<size_t>(2, last + 1 + zq_follow::kSpareTrailPoints);
    if (m_trail.size() > keep) m_trail.resize(keep);
}
