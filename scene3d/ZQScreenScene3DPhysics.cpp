// The 3D scene's physics world: made from the scene model before any entity exists, and
// taken down once every entity has let go of it.
#include "common/ZQLog.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"
#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "schema/ZQModelScene.h"

namespace {

// Joints go before the world. Bodies and sensors stay with their components, which then
// find no world to leave; the ground and the track pieces take their bodies out as the
// world goes (their links to it say farewell, wherever those parts are by then). Contacts
// are forgotten: the entities go after the scene's own parts, and a component told of one
// going must not signal into a scene that is gone.
void forgetWorld(cocos2d::Node* node) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* linker = dynamic_cast<ZQEntityLinkerCc*>(child)) linker->unlink();
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(child)) {
            for (ZQComponent* component : asset->components())
                if (auto* listener = dynamic_cast<ZQContactListener*>(component)) listener->forgetContacts();
        }
        forgetWorld(child);
    }
}

}  // namespace

void ZQScreenScene3D::setupPhysics() {
    if (m_physics) return;
    const auto* gravity = m_model ? m_model->attribute("Gravity") : nullptr;
    cocos2d::Vec3 g(0.0f, -9.8f, 0.0f);
    if (auto* vector = dynamic_cast<const ZQAttributeVector3D*>(gravity)) g = vector->value();
    const float timeWarp = m_model ? m_model->timeWarp() : 1.0f;
    zqbt::forgetReportedRefusals();
    // A scene whose gravity or time Bullet cannot take plays without physics.
    if (const char* why = zqbt::worldRefusal(g, timeWarp)) {
        zqLog("Scene %s: Bullet cannot take %s; its physics does not start", m_model ? m_model->name().c_str() : "", why);
        return;
    }
    m_physics = new ZQScenePhysics(g, timeWarp, m_model ? static_cast<float>(m_model->subSteps()) : 1.0f);
    m_physicsWorld = m_physics->world();
}

void ZQScreenScene3D::teardownPhysics() {
    if (!m_physics) return;
    forgetWorld(this);
    delete m_physics;
    m_physics = nullptr;
    m_physicsWorld = nullptr;
}
