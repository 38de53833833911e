#pragma once

#include <cstddef>

class btManifoldPoint;
class btRigidBody;
class ZQComponent;
struct ZQBodyOwner;

// What the scene's physics world knows of the components that put bodies and sensors into
// it: the physics and collision components, above, implement these. After each step the
// world hands every listener its contacts; filters ask it which asset it lets through;
// when the world goes, the listeners forget their contacts. Main thread only.
class ZQContactListener {
public:
    // The component that listens: its entity answers queries by entity or by shown asset.
    virtual ZQComponent* listeningComponent() = 0;
    // The affected-asset code (zqaffected) of what may touch it.
    virtual int affectedAsset() const = 0;
    // Drops every contact it holds without a signal: the world and its scene are going.
    virtual void forgetContacts() = 0;

protected:
    ~ZQContactListener() = default;
};

// The rigid body of a physics component.
class ZQBodyContactListener : public ZQContactListener {
public:
    // A contact manifold of the body with another object, as the world collected it after
    // a step: its points, in order; a count of 0 means no contact.
    virtual void onContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) = 0;
    // The lighter hand-over of a contact the listener knew at the last step, which changes
    // nothing but that it still holds and where it touches: true when the listener knew it
    // and took it, its points replaced by these (null points: the bodies sleep, and the
    // points it holds stand); false when it needs the full delivery (onContact). Signals
    // nothing, so the world may call it while it walks its manifolds.
    virtual bool onKnownContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) = 0;
    virtual btRigidBody* rigidBody() const = 0;

protected:
    ~ZQBodyContactListener() = default;
};

// The sensor (ghost object) of a collision component.
class ZQSensorContactListener : public ZQContactListener {
public:
    // Another object that overlapped the sensor in the last step.
    virtual void onContact(const ZQBodyOwner* other) = 0;

protected:
    ~ZQSensorContactListener() = default;
};
