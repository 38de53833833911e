#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game2d/ZQPObject.h"

class ZQGameFieldSettings;
class ZQModelObjectAsset;
class ZQModelPolygon;
class ZQPAnimationObject;
class ZQSound;

// Base of every physical object of a 2D game field, placed from an object-asset model
// whose asset carries a collision shape, animations, sounds and behaviour components. It
// adds the Box2D body and its creation from the game-field settings, animation states
// ordered by priority (each shows an animation object and may put its own shape on the
// body), free-standing animations, contact hooks and event listeners, the damage rule
// between colliding assets, an idle sound that fades with the distance from the screen
// centre, and a per-frame update that either drives the body along a movement vector or
// lets the body move the node. Units: design units on the node, metres on the body (x 0.05).
class ZQPObjectAsset : public ZQPObject {
public:
    // The object as an asset, null for any other object (a fixture's object in the contact
    // callbacks, several per contact and step).
    static ZQPObjectAsset* ofObject(ZQPObject* object) {
        return object && object->getFamily() == kZQPFamilyAsset ? static_cast<ZQPObjectAsset*>(object) : nullptr;
    }
    // Event listener kinds: the asset reached the removed state; a contact began.
    static constexpr int kDestroyedListener = 0;
    static constexpr int kContactListener = 1;
    // Destroy modes.
    static constexpr int kDestroyNo = 0;
    static constexpr int kDestroyCollision = 1;
    static constexpr int kDestroyEnemyCollision = 2;
    static constexpr int kDestroyAllCollision = 3;
    // Object types of units.
    static constexpr int kPlatformObject = 1;
    static constexpr int kEnemyObject = 2;
    static constexpr int kDecorationObject = 3;
    // Animation-state priorities in use: health, powerups, iso jump, rotation mapper, move.
    static constexpr int kLowestStatePriority = 0;
    static constexpr int kHighestStatePriority = 4;
    static constexpr int kRotationMapperPriority = 3;

    // Called with (the asset, the other object or null).
    using ListenerCallback = std::function<void(ZQPObjectAsset* asset, ZQPObject* other)>;

    // The runtime object of a placed-object model, by the model's exact class; null for a
    // class with no runtime object here, and for the refusals of each class (a unit without
    // an obstacle asset, a character without a usable shape, a powerup that loses its
    // appearance draw). Autoreleased; the caller places it and makes its body.
    static ZQPObjectAsset* createFromModel(const std::shared_ptr<ZQModelObject>& model);

    virtual void setPhysicsBody(b2Body* body) { setBody(body); }
    // Makes the static body from the model's collision shape; none at a zero scale, without
    // a usable shape, or (with allowSkip) for a motionless asset that neither collides nor
    // destroys nor spawns.
    virtual void createBody(b2World* world, bool allowSkip);
    void worldEnding(b2World* world) override;
    // The kind-1 listeners, in order.
    virtual void beginContact(ZQPObject* other, b2Contact* contact, bool began);
    virtual void endContact(ZQPObject* other, b2Contact* contact) {}
    virtual void preSolve(ZQPObject* other, b2Contact* contact, const b2Manifold* oldManifold) {}
    // The movement vector turns to `direction`, keeping its length.
    virtual void setMoveDirection(const cocos2d::Vec2& direction);
    virtual void spawn() {}
    // How far ahead of the characters (along the direction of play) the asset wakes.
    virtual float activationDistance() const { return 1000.0f; }
    virtual float travelLimit() const { return 0.0f; }
    // Called by the factory after placing an object built through an instance model.
    virtual void onCreated() {}
    // Whether the last contact counts for standing on the asset.
    virtual bool auxiliaryFlag() const { return true; }
    virtual void addAnimationState(int priority, ZQPAnimationObject* animation, const std::shared_ptr<ZQModelPolygon>& shape);
    virtual void removeAnimationState(int priority, ZQPAnimationObject* animation,
                                      const std::shared_ptr<ZQModelPolygon>& shape);
    virtual void showAnimation(ZQPAnimationObject* animation);
    virtual void hideAnimation(ZQPAnimationObject* animation);

    // State 4 passes to the child objects; state 7 calls the destroyed listeners once.
    void setState(int state) override;
    // The current animation state's animation follows the asset's visibility.
    void setVisible(bool visible) override;
    void update(float dt) override;

    // Returns the number of listeners.
    int addEventListener(int kind, ZQPObject* target, ListenerCallback callback);
    // The first listener of that target.
    void removeEventListener(ZQPObject* target);
    // The damage rule between an attacking asset and what it touched (by the attacker's
    // destroy mode): the other object's health behaviour takes the damage, or, without one,
    // the object is asked to be destroyed. Spawners take no part.
    static void applyCollisionDamage(ZQPObjectAsset* attacker, ZQPObject* other);
    // Signed distances along the direction of play: from the characters' focus point, and
    // from the screen centre (0 outside a field).
    float distanceAheadOfCharacters() const;
    float distanceFromScreenCentre() const;
    // The position in the game-field layer.
    cocos2d::Vec2 layerPosition() const {
        cocos2d::Node* layer = gameFieldLayer();
        cocos2d::Node* parent = getParent();
        if (!layer || !parent || parent == layer) return getPosition();
        return nestedLayerPosition();
    }
    void updateIdleSound(float dt);
    // The spawn action is held (true) or released.
    void setSpawnTriggered(bool pressed);
    // The next update puts the asset in the dying state.
    void requestDestroy() { m_destroyRequested = true; }

    int collisionType() const { return m_collisionType; }
    int destroyMode() const { return m_destroyMode; }
    int objectType() const { return m_objectType; }
    bool linearDrive() const { return m_linearDrive; }
    bool nodeDriven() const { return m_nodeDriven; }
    void setNodeDriven(bool nodeDriven) { m_nodeDriven = nodeDriven; }
    float angularSpeed() const { return m_angularSpeed; }
    void setAngularSpeed(float speed) { m_angularSpeed = speed; }
    const cocos2d::Vec2& movement() const { return m_movement; }
    void setMovement(const cocos2d::Vec2& movement) { m_movement = movement; }
    int sectionId() const { return m_sectionId; }
    void setSectionId(int id) { m_sectionId = id; }
    float travelled() const { return m_travelled; }
    bool isStopped() const { return m_stopped; }
    bool isSpawnTriggered() const { return m_spawnTriggered; }
    float spawnCooldown() const { return m_spawnCooldown; }
    bool isDestroyRequested() const { return m_destroyRequested; }
    b2World* world() const { return m_world; }
    ZQSound* idleSound() const { return m_idleSound; }
    // The depth the asset is drawn at: its model's "Z Depth", unless the runtime overrides it.
    int zDepth() const;
    void setZDepthOverride(int zDepth) { m_zDepthOverride = zDepth; m_hasZDepthOverride = true; }
    // The animation and shape of the shown animation state, or null.
    ZQPAnimationObject* currentStateAnimation() const;
    std::shared_ptr<ZQModelPolygon> currentStateShape() const;
    std::shared_ptr<ZQModelObjectAsset> assetModel() const;
    // The free-standing animations shown on the asset (an iso jump lifts them too).
    const std::unordered_set<ZQPAnimationObject*>& shownAnimations() const { return m_shownAnimations; }

protected:
    explicit ZQPObjectAsset(const std::shared_ptr<ZQModelObjectAsset>& model);
    ~ZQPObjectAsset() override;

    // Replaces the body's first fixture by one made from `shape` at the node's scale. With
    // `asCreated` it takes the density, friction, restitution and sensor rule of body
    // creation; a character's fixture takes the character filter either way.
    void replaceFirstFixture(const std::shared_ptr<ZQModelPolygon>& shape, bool asCreated);
    // The body's fixtures changed (a mouse joint's spring follows the new mass).
    virtual void fixturesChanged() {}
    // Destroys the body through its world.
    void destroyBody();
    bool hasAnimationState() const { return m_currentState != m_animationStates.end(); }

private:
    struct AnimationState {
        ZQPAnimationObject* animation;
        std::shared_ptr<ZQModelPolygon> shape;
    };
    using StateMap = std::multimap<int, AnimationState>;
    struct Listener {
        int kind;
        ZQPObject* target;
        ListenerCallback callback;
    };

    // layerPosition of an asset held by another node than the layer.
    cocos2d::Vec2 nestedLayerPosition() const;
    void makeCurrent(StateMap::iterator state);
    void fireDestroyedListeners();
    void driveBody(float dt);

    // The containers first, the members read every frame after them: then those lie on as
    // few cache lines as they fit in, and next to the members of the derived objects that
    // the frame reads too (a field updates hundreds of objects a frame).
    StateMap m_animationStates;
    StateMap::iterator m_currentState;
    std::unordered_set<ZQPAnimationObject*> m_shownAnimations;
    std::vector<Listener> m_listeners;
    b2World* m_world = nullptr;
    int m_zDepthOverride = 0;
    bool m_hasZDepthOverride = false;

protected:
    ZQGameFieldSettings* m_settings;
    int m_collisionType = 0;
    int m_destroyMode = kDestroyNo;
    int m_travelMode = 0;
    float m_angularSpeed = 0.0f;
    cocos2d::Vec2 m_movement;
    bool m_linearDrive = false;
    bool m_stopped = false;
    float m_travelled = 0.0f;
    bool m_nodeDriven = false;
    bool m_spawnTriggered = false;
    float m_spawnCooldown = 0.0f;
    bool m_resetCooldownOnTrigger = true;
    int m_sectionId = 0;
    int m_objectType = 0;
    bool m_destroyRequested = false;

private:
    ZQSound* m_idleSound = nullptr;
    // The current state's animation, held apart from the state map: the frame asks for it
    // without walking into the map's nodes.
    ZQPAnimationObject* m_currentAnimation = nullptr;
};
