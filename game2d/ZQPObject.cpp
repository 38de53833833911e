/*
 * Runs the per-frame life of a 2D object: update applies the pending state, runs behaviours and
 * children, drops removed children and settles visibility from the object's box. Behaviours are
 * reached only through the function table ZQPBehaviourHooks, and a step whose hook is not set is
 * skipped. The object registers as a user of its body's Box2D world, so that the world can tell it
 * to drop its pointers before they dangle.
 */
#include "game2d/ZQPObject.h"

#include <algorithm>
#include <utility>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPBehaviours.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQScreenArea.h"
#include "schema/ZQModelObject.h"

ZQPObject::ZQPObject(std::shared_ptr<ZQModelObject> model) : m_model(std::move(model)) { setFamily(kZQPFamilyObject); }

// The behaviours go first, while the object's fields still stand. Leaving the world's user list
// keeps that world from calling a destroyed object later, and family 0 makes ZQPObject::of answer
// null for the node from here on.
ZQPObject::~ZQPObject() {
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    for (ZQComponent* behaviour : m_behaviours)
        if (hooks.destroy) hooks.destroy(behaviour);
    m_behaviours.clear();
    useWorld(nullptr);
    setFamily(0);
}

std::string ZQPObject::modelName() const { return m_model ? m_model->name() : std::string("an object"); }

void ZQPObject::setBody(b2Body* body) {
    m_body = body;
    // A null body leaves the world registration as it is, so an object that loses its body still
    // hears when that world ends.
    if (body) useWorld(body->GetWorld());
}

void ZQPObject::useWorld(b2World* world) {
    ZQBox2DWorld* used = world ? ZQBox2DWorld::of(world) : nullptr;
    if (used == m_usedWorld) return;
    if (m_usedWorld) m_usedWorld->removeUser(this);
    m_usedWorld = used;
    if (used) used->addUser(this);
}

void ZQPObject::worldEnding(b2World*) {
    m_usedWorld = nullptr;
    m_body = nullptr;
}

void ZQPObject::resetBehaviours() {
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    if (!hooks.reset) return;
    for (ZQComponent* behaviour : m_behaviours) hooks.reset(behaviour);
}

void ZQPObject::setState(int state) {
    m_state = state;
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    if (!hooks.ownerStateChanged) return;
    for (ZQComponent* behaviour : m_behaviours) hooks.ownerStateChanged(behaviour);
}

cocos2d::Rect ZQPObject::boundingRect() const {
    cocos2d::Vec2 position = getPosition();
    cocos2d::Node* parent = getParent();
    // Only the direct parent's position is added, for an object nested one level down; the layer's
    // own is left out because the result is in layer space.
    if (parent && parent != m_gameFieldLayer) position += parent->getPosition();
    return cocos2d::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

b2AABB ZQPObject::physicsBounds() const {
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (m_body && m_body->GetFixtureList()) box = m_body->GetFixtureList()->GetAABB(0);
    return box;
}

const cocos2d::Rect& ZQPObject::placedBox() const {
    PlacedBox& placed = m_placedBox;
    const cocos2d::Node* parent = getParent();
    const bool followsTransform = (!parent || parent == m_gameFieldLayer) && boundingRectFollowsTransform();
    // A stored box counts only if it was worked out from the object's transform alone. Another
    // parent may move without changing this object's count, so under one the box is worked out
    // anew each time.
    if (followsTransform && placed.known && placed.transformChanges == transformChanges()) return placed.box;
    placed.box = boundingRect();
    placed.transformChanges = transformChanges();
    placed.known = followsTransform;
    return placed.box;
}

bool ZQPObject::isInsideScreen() const {
    bool shownByChild = false;
    // A visible child with a positive tag keeps the object shown wherever it is; with several such
    // children the last one decides.
    for (cocos2d::Node* child : getChildren())
        if (child->getTag() > 0) shownByChild = child->isVisible();
    if (shownByChild || !m_gameFieldLayer) return true;
    return ZQScreenArea::around(m_gameFieldLayer->getPosition()).intersectsRect(placedBox());
}

ZQComponent* ZQPObject::healthBehaviour() const {
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    if (!hooks.isHealth) return nullptr;
    for (ZQComponent* behaviour : m_behaviours)
        if (hooks.isHealth(behaviour)) return behaviour;
    return nullptr;
}

void ZQPObject::copyBehaviourStates(const ZQPObject& source) {
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    if (!hooks.isEnabled || !hooks.setEnabled) return;
    const size_t count = std::min(m_behaviours.size(), source.m_behaviours.size());
    for (size_t i = 0; i < count; ++i) hooks.setEnabled(m_behaviours[i], hooks.isEnabled(source.m_behaviours[i]), true);
}

int ZQPObject::rootZOrder() const {
    const ZQPObject* top = this;
    while (auto* parent = dynamic_cast<const ZQPObject*>(top->getParent())) top = parent;
    cocos2d::Node* holder = top->getParent();
    if (auto* animation = dynamic_cast<ZQPAnimationObject*>(holder)) return animation->gameFieldZOrder();
    if (dynamic_cast<ZQPGameFieldCamera*>(holder)) return top->getLocalZOrder();
    return 0;
}

void ZQPObject::update(float dt) {
    if (m_pendingState != kZQPObjectStateNone) {
        setState(m_pendingState);
        m_pendingState = kZQPObjectStateNone;
    }
    if (!m_behaviours.empty()) {
        const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
        // A copy: a behaviour may add or remove behaviours.
        if (hooks.update)
            for (ZQComponent* behaviour : std::vector<ZQComponent*>(m_behaviours)) hooks.update(behaviour, dt);
    }
    // The children stay alive until the walk is over: removal waits for its end.
    std::vector<cocos2d::Node*> removed;
    // The size and the child are read anew at each step, so children appended during the walk are
    // updated in it too.
    for (size_t i = 0; i < getChildren().size(); ++i) {
        cocos2d::Node* child = getChildren()[i];
        child->update(dt);
        auto* object = ZQPObject::of(child);
        if (object && object->state() == kZQPObjectStateRemoved) removed.push_back(child);
    }
    for (cocos2d::Node* child : removed) removeChild(child, true);
    setVisible(isInsideScreen());
}
