#pragma once

#include <memory>

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"

class ZQModelObject;

// Kind bits of 2D runtime objects. Several kinds share a bit; Spawned and OnPath are flags
// added to a kind, so an object carrying one no longer equals its plain kind value.
enum ZQPObjectKind : int {
    kZQPObjectCharacter = 0x1,
    kZQPObjectUnit = 0x2,
    kZQPObjectPowerup = 0x4,
    kZQPObjectBackgroundLayer = 0x8,
    kZQPObjectSpawned = 0x10,
    kZQPObjectEffect = 0x20,
    kZQPObjectText = 0x40,
    kZQPObjectTrigger = 0x80,
    kZQPObjectTeleport = 0x100,
    kZQPObjectOnPath = 0x200,
    kZQPObjectGroup = 0x400,
    kZQPObjectMirror = 0x800,
};

// States of 2D runtime objects (2 and 3 are the character's shooting and jumping).
enum ZQPObjectState : int {
    kZQPObjectStateNone = -1,  // as pending state: nothing pending
    kZQPObjectStateNormal = 0,
    kZQPObjectStateActive = 1,
    kZQPObjectStateDying = 4,
    kZQPObjectStateRemoved = 7,  // the parent removes the object at its next update
};

// Base of the 2D runtime objects built from a placed-object model (texts now; the game
// field's assets, layers and groups when the 2D game field arrives). It keeps the model,
// the state and kind, and a pending state that the next update applies (state changes
// asked for inside a physics step wait for it). Each update updates the children and
// removes those that reached the removed state once the walk is over.
//
// The behaviours (runtime components), the physics body and the script object of the
// full object come with the game field and the script host.
class ZQPObject : public cocos2d::Node {
public:
    // The model the object was built from.
    std::shared_ptr<ZQModelObject> model() const { return m_model; }
    int objectKind() const { return m_kind; }
    int state() const { return m_state; }
    bool isSpawner() const { return m_spawner; }
    bool isActivated() const { return m_activated; }
    float alpha() const { return m_alpha; }
    bool isMovementEnabled() const { return m_movementEnabled; }

    // Called by the game field's reset and by UI screens; nothing here.
    virtual void restart() {}
    virtual void setState(int state) { m_state = state; }
    // A 100 by 100 rectangle centred on the object's position in layer space.
    virtual cocos2d::Rect boundingRect() const;
    virtual void activate() { m_activated = true; }
    virtual void setSpawner(bool spawner) { m_spawner = spawner; }
    virtual void setGameFieldLayer(cocos2d::Node* layer) { m_gameFieldLayer = layer; }
    virtual void setObjectKind(int kind) { m_kind = kind; }
    virtual void setAlpha(float alpha) { m_alpha = alpha; }
    // Always inside outside a game field (UI screens have none).
    virtual bool isInsideScreen() const;
    virtual void setMovementEnabled(bool enabled) { m_movementEnabled = enabled; }
    // Restarts the timer of the object's own animation; nothing here.
    virtual void resetAnimationTimer() {}
    // Which animation of the model's curves the object plays (a screen's phase); nothing here.
    virtual void setAnimationId(int) {}

    // A state for the next update to apply; a later call replaces an earlier one.
    void setPendingState(int state) { m_pendingState = state; }

    // Pending state, children (removing those in the removed state after the walk),
    // visibility.
    void update(float dt) override;

protected:
    explicit ZQPObject(std::shared_ptr<ZQModelObject> model);
    ~ZQPObject() override;

    cocos2d::Node* gameFieldLayer() const { return m_gameFieldLayer; }

private:
    std::shared_ptr<ZQModelObject> m_model;
    int m_state = kZQPObjectStateNormal;
    int m_kind = 0;
    bool m_spawner = false;
    bool m_activated = false;
    cocos2d::Node* m_gameFieldLayer = nullptr;
    float m_alpha = 1.0f;
    int m_pendingState = kZQPObjectStateNone;
    bool m_movementEnabled = true;
};
