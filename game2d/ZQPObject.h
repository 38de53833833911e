#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"
#include "game2d/ZQPScriptHolder.h"
#include "game2d/physics/ZQBox2D.h"
#include "game2d/physics/ZQBox2DWorld.h"

class ZQComponent;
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
    kZQPObjectStateShooting = 2,
    kZQPObjectStateJumping = 3,
    kZQPObjectStateDying = 4,
    kZQPObjectStateRemoved = 7,  // the parent removes the object at its next update
};

// The node families (cocos2d::Node::getFamily) of the runtime objects: each object is
// marked when made, an asset as an asset.
enum ZQPNodeFamily : unsigned char {
    kZQPFamilyObject = 1,
    kZQPFamilyAsset = 2,
};

// Base of the 2D runtime objects built from a placed-object model: texts, and through the
// asset base every physical object of a game field. It keeps the model, the state and
// kind, the Box2D body (owned by the field's world; assets destroy it), the game-field
// layer it lives in, its behaviours (runtime components, owned) and a pending state that
// the next update applies (state changes asked for inside a physics step wait for it).
// Each update runs the behaviours and the children, removes children that reached the
// removed state once the walk is over, and shows the object only while it lies inside the
// screen widened by the deletion thresholds.
class ZQPObject : public cocos2d::Node, public ZQPScriptHolder, public ZQBox2DWorldUser {
public:
    // The node as a runtime object, null for any other node: the test the walks over
    // children make every frame.
    static ZQPObject* of(cocos2d::Node* node) {
        return node && node->getFamily() >= kZQPFamilyObject && node->getFamily() <= kZQPFamilyAsset
                   ? static_cast<ZQPObject*>(node)
                   : nullptr;
    }
    static const ZQPObject* of(const cocos2d::Node* node) { return of(const_cast<cocos2d::Node*>(node)); }

    // The model the object was built from, and its name for log lines.
    std::shared_ptr<ZQModelObject> model() const { return m_model; }
    std::string modelName() const;
    int objectKind() const { return m_kind; }
    int state() const { return m_state; }
    int pendingState() const { return m_pendingState; }
    bool isSpawner() const { return m_spawner; }
    // Set on an object that a character spawned by shooting: behaviours that only make
    // sense for the field's own objects (a rotation mapper) switch themselves off on it.
    bool isSpawnedShot() const { return m_spawnedShot; }
    void setSpawnedShot(bool shot) { m_spawnedShot = shot; }
    bool isActivated() const { return m_activated; }
    float alpha() const { return m_alpha; }
    bool isMovementEnabled() const { return m_movementEnabled; }
    cocos2d::Node* gameFieldLayer() const { return m_gameFieldLayer; }

    // Resets every behaviour, in list order.
    virtual void resetBehaviours();
    // Called by the game field's reset and by UI screens; nothing here.
    virtual void restart() {}
    // Stores the state and tells every behaviour.
    virtual void setState(int state);
    // A 100 by 100 rectangle centred on the object's position in layer space.
    virtual cocos2d::Rect boundingRect() const;
    // Whether boundingRect hangs on nothing but the object's own transform (while the
    // object is a child of its game-field layer, or of nothing); an override of
    // boundingRect that reads anything else says no.
    virtual bool boundingRectFollowsTransform() const { return true; }
    // boundingRect as worked out last, worked out again only when it may have changed: the
    // object's transform changed, it left its layer, or its rectangle hangs on more. The
    // on-screen test and the game field's destroy area ask for it every frame, and most
    // objects stand still.
    const cocos2d::Rect& placedBox() const;
    virtual void activate() { m_activated = true; }
    virtual b2Body* physicsBody() const { return m_body; }
    // The box of the body's first fixture in metres; all zeros without a body or fixture.
    virtual b2AABB physicsBounds() const;
    virtual void setSpawner(bool spawner) { m_spawner = spawner; }
    virtual void setGameFieldLayer(cocos2d::Node* layer) { m_gameFieldLayer = layer; }
    virtual void setObjectKind(int kind) { m_kind = kind; }
    virtual void setAlpha(float alpha) { m_alpha = alpha; }
    // Inside the window widened by the deletion thresholds, measured in the game-field
    // layer; always inside without a layer (UI screens have none).
    virtual bool isInsideScreen() const;
    // Whether the object's fixtures block 2D light; none here.
    virtual bool castsShadow() const { return false; }
    virtual void setMovementEnabled(bool enabled) { m_movementEnabled = enabled; }
    // Restarts the timer of the object's own animation; nothing here.
    virtual void resetAnimationTimer() {}
    // Which animation of the model's curves the object plays (a screen's phase); nothing here.
    virtual void setAnimationId(int) {}

    // The box a game field's destroy area last kept the object with, and the stamp of that
    // area (0: none yet): the same box against the same area is kept again without the test.
    struct KeptBox {
        cocos2d::Rect box;
        uint64_t areaStamp = 0;
    };
    KeptBox& destroyAreaKeptBox() { return m_keptBox; }

    // A state for the next update to apply; a later call replaces an earlier one.
    void setPendingState(int state) { m_pendingState = state; }
    std::vector<ZQComponent*> behavioursCopy() const { return m_behaviours; }
    // The first behaviour that is a health behaviour, or null.
    ZQComponent* healthBehaviour() const;
    // Each behaviour takes the enabled state of the behaviour at the same place in the
    // source's list, as far as the shorter list goes.
    void copyBehaviourStates(const ZQPObject& source);
    // The local z order of the top-most object above this one inside the field (or the
    // field z order of the animation object holding it); 0 outside a field.
    int rootZOrder() const;

    // Pending state, behaviours, children (removing those in the removed state after the
    // walk), visibility.
    void update(float dt) override;

    // The world of the body went first: the object keeps no pointer into it.
    void worldEnding(b2World* world) override;

protected:
    explicit ZQPObject(std::shared_ptr<ZQModelObject> model);
    ~ZQPObject() override;

    // The body, whose world the object then uses.
    void setBody(b2Body* body);
    // Takes bodies from that world from now on (null: from none); a ZQBox2DWorld tells the
    // object before it goes.
    void useWorld(b2World* world);
    // Takes ownership of a behaviour.
    void addBehaviour(ZQComponent* behaviour) { m_behaviours.push_back(behaviour); }
    const std::vector<ZQComponent*>& behaviours() const { return m_behaviours; }

private:
    std::shared_ptr<ZQModelObject> m_model;
    // Read by every update and by the field's walk over its objects: together, on as few
    // cache lines as they fit in (a field updates hundreds of objects a frame).
    int m_state = kZQPObjectStateNormal;
    int m_kind = 0;
    int m_pendingState = kZQPObjectStateNone;
    bool m_spawner = false;
    bool m_spawnedShot = false;
    bool m_activated = false;
    bool m_movementEnabled = true;
    b2Body* m_body = nullptr;
    cocos2d::Node* m_gameFieldLayer = nullptr;
    std::vector<ZQComponent*> m_behaviours;
    KeptBox m_keptBox;
    // What placedBox worked out last, and the count of transform changes it was worked out at.
    struct PlacedBox {
        cocos2d::Rect box;
        uint32_t transformChanges = 0;
        bool known = false;
    };
    mutable PlacedBox m_placedBox;
    ZQBox2DWorld* m_usedWorld = nullptr;
    float m_alpha = 1.0f;
};
