// The character's frame: the body drives the node, input and the shared movement settings
// drive the body (or the mouse joint's target), two ray casts across the bottom of the
// body find the ground, and contacts decide damage and friction.
#include <algorithm>
#include <cmath>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "game2d/ZQPSoundOwners.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace {

// At full input the frame asks for a quarter more than moveSpeed. With moveSpeed.x at 10, a body
// at rest gets 12.5 and the clamp in drive brings it back to 10.
constexpr float kMoveFactor = 1.25f;
constexpr float kLeanLimit = 5.0f;
// Horizontal speed at which the automatic tilt reaches its full quarter turn; faster bodies tilt
// no further.
constexpr float kTiltLimit = 20.0f;
constexpr float kQuarterTurn = 1.57079632679f;
constexpr float kTiltSpring = 20.0f;
// Dead zone for turning round: input of 0.1 or less to either side keeps the present facing, so
// small stick noise does not flip the picture.
constexpr float kMirrorThreshold = 0.1f;

// The nearest fixture the ground rays meet that a character can stand on.
class GroundRayCast : public b2RayCastCallback {
public:
    explicit GroundRayCast(const b2Body* caster) : m_caster(caster) {}

    // Returning -1 makes Box2D pass over the fixture, while returning the fraction cuts the ray at
    // this hit. Fixtures are reported in no fixed order, so the cutting is what makes the last
    // stored hit the nearest one.
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (fixture->IsSensor() || fixture->GetBody() == m_caster) return -1.0f;
        auto* asset = dynamic_cast<ZQPObjectAsset*>(zqb2::fixtureObject(fixture));
        if (!asset) return -1.0f;
        // Enemies and bullets destroyed on touch are never ground.
        if (asset->destroyMode() == ZQPObjectAsset::kDestroyCollision ||
            asset->destroyMode() == ZQPObjectAsset::kDestroyAllCollision)
            return -1.0f;
        hit = asset;
        return fraction;
    }

    ZQPObjectAsset* hit = nullptr;

private:
    const b2Body* m_caster;
};

void playOnce(const std::shared_ptr<ZQModelSound>& sound, int owner) {
    if (sound) ZQSound::playAutoRelease(sound, owner, false, false);
}

}  // namespace

// Starts a jump by raising kJumping and restarting the timer; the velocity itself is applied by
// update for as long as upForceDuration lasts.
void ZQPObjectAssetCharacter::jump() {
    const ZQGameFieldSettings::Values& settings = m_settings->values();
    // Only the first jump needs ground. Once a jump has been counted, further ones may start in
    // the air, up to the limit below.
    if (settings.upForceFromGround && !(m_flags & kOnGround) && m_jumpCount == 0) return;
    // With a counter of 2 the third call is refused until setOnGround resets the count. A counter
    // of zero or less sets no limit.
    if (settings.upForceCounter > 0.0f && static_cast<float>(m_jumpCount) >= settings.upForceCounter) return;
    if (settings.upForce.length() == 0.0f) return;
    ++m_jumpCount;
    m_flags |= kJumping;
    m_jumpTime = 0.0f;
    if (auto model = characterModel()) playOnce(model->jumpSound(), kZQGeneralSoundOwner);
    if (isMovementEnabled()) setState(kZQPObjectStateJumping);
    if (settings.bounceForce.x != 0.0f && settings.bounceForce.y != 0.0f) m_flags &= ~kOnGround;
}

void ZQPObjectAssetCharacter::setMoveDirection(const cocos2d::Vec2& direction) {
    // An object bound to a path does not take its direction from input.
    if (objectKind() & kZQPObjectOnPath) return;
    m_moveInput = direction;
    if (direction.length() > 0.0f) {
        m_flags |= kMoving;
        setState(kZQPObjectStateActive);
        // A positive x scale counts as facing right, so the flip happens only when the input
        // points against the present facing.
        if (m_settings->values().imageDirection &&
            ((direction.x > kMirrorThreshold && getScaleX() < 0.0f) || (direction.x < -kMirrorThreshold && getScaleX() > 0.0f))) {
            setScaleX(-getScaleX());
            if (physicsBody()) {
                // The body mirrors with the picture.
                std::shared_ptr<ZQModelPolygon> shape = currentStateShape();
                // The state's own shape comes first; the model's collision shape stands in when
                // the state has none.
                if (!shape && model()) shape = model()->collisionShape();
                replaceFirstFixture(shape, false);
            }
        }
    } else {
        m_flags &= ~kMoving;
        setState(kZQPObjectStateNormal);
    }
}

void ZQPObjectAssetCharacter::moveBy(float dx, float dy) {
    const cocos2d::Vec2 speed = m_settings->values().moveSpeed;
    if (isDirectMovement()) {
        // Direct movement shifts a target in node units and leaves the body alone; drive hands the
        // target to the mouse joint.
        m_targetPosition += cocos2d::Vec2(speed.x * dx, speed.y * dy);
        if (dx == 0.0f && dy == 0.0f) {
            m_flags &= ~kMoving;
            setState(kZQPObjectStateNormal);
        } else {
            m_flags |= kMoving;
            setState(kZQPObjectStateActive);
        }
        return;
    }
    // The scaled step is added to the stored input, so successive calls build up rather than
    // replace each other.
    setMoveDirection(m_moveInput + cocos2d::Vec2(speed.x * dx, speed.y * dy));
}

void ZQPObjectAssetCharacter::applyMovement(float dx, float dy) {
    if (isDirectMovement()) {
        moveBy(dx, dy);
        return;
    }
    // Outside direct movement the values are taken as a Box2D velocity, without moveSpeed; the
    // next drive adds to it and clamps it.
    if (b2Body* body = physicsBody()) zqb2::setLinearVelocity(body, b2Vec2(dx, dy));
}

void ZQPObjectAssetCharacter::setBodyPosition(const cocos2d::Vec2& p) {
    b2Body* body = physicsBody();
    if (!body) return;
    const b2Vec2 target(p.x * zqb2::kMetresPerUnit, p.y * zqb2::kMetresPerUnit);
    // Must be taken before the body moves, since it carries the joined bodies along. If the body
    // goes from (1, 1) to (3, 1), one joined at (1, 2) goes to (3, 2) and the joint is not
    // stretched.
    const b2Vec2 offset = target - body->GetPosition();
    zqb2::setTransform(body, target, body->GetAngle());
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        b2Body* joined = edge->other;
        if (joined && joined != body) zqb2::setTransform(joined, joined->GetPosition() + offset, joined->GetAngle());
    }
}

// Landing takes effect only on the change from air to ground, so the sound, the bounce and the
// reset of the jump count do not repeat while the character stands.
void ZQPObjectAssetCharacter::setOnGround(bool onGround) {
    if (!onGround) {
        m_flags &= ~kOnGround;
        return;
    }
    if (m_flags & kOnGround) return;
    m_jumpCount = 0;
    if (state() != kZQPObjectStateDying) {
        if (auto model = characterModel()) playOnce(model->groundCollisionSound(), kZQFieldSoundOwner);
        if (m_settings->values().bounceForce.length() > 0.0f) {
            // When groundTest brings us here, update has already passed its bounce step, so the
            // bounce is applied in the following frame.
            m_flags |= kBouncePending;
            m_flags &= ~kJumping;
        }
    }
    setState((m_flags & kMoving) ? kZQPObjectStateActive : kZQPObjectStateNormal);
    m_flags |= kOnGround;
}

// Bounds of the first fixture in metres. Without an active body or a fixture the result is a zero
// box at the origin, which callers must not take for a real place.
b2AABB ZQPObjectAssetCharacter::physicsBounds() const {
    b2Body* body = physicsBody();
    if (!zqb2::isActive(body) || !body->GetFixtureList()) {
        b2AABB none;
        none.lowerBound.SetZero();
        none.upperBound.SetZero();
        return none;
    }
    b2AABB box = body->GetFixtureList()->GetAABB(0);
    // With a mouse joint the box is given where the body is being pulled: a centre at (2, 1) and a
    // target at (5, 1) shift it by 3 to the right.
    if (m_targetJoint) {
        const b2Vec2 shift = m_targetJoint->GetTarget() - body->GetWorldCenter();
        box.lowerBound += shift;
        box.upperBound += shift;
    }
    return box;
}

void ZQPObjectAssetCharacter::beginContact(ZQPObject* other, b2Contact* contact, bool began) {
    ZQPObjectAsset::beginContact(other, contact, began);
    // Checked after the base call, because that call may itself have changed the state.
    if (state() == kZQPObjectStateDying || state() == kZQPObjectStateRemoved) return;
    auto* otherAsset = dynamic_cast<ZQPObjectAsset*>(other);
    // One side with a destroy mode is enough. An object that is not an asset has none to offer, so
    // the character's own mode decides.
    if (destroyMode() != kDestroyNo || (otherAsset && otherAsset->destroyMode() != kDestroyNo))
        applyCollisionDamage(this, other);
}

void ZQPObjectAssetCharacter::preSolve(ZQPObject* other, b2Contact* contact, const b2Manifold*) {
    if (!contact || !other) return;
    const int kind = other->objectKind();
    // Both kind bits must be set. Box2D enables the contact again at each step, so it has to be
    // disabled here every time.
    if (((kind & kZQPObjectCharacter) && (kind & kZQPObjectUnit)) || other->isSpawner()) {
        contact->SetEnabled(false);
        return;
    }
    contact->GetWorldManifold(&m_worldManifold);
    // Friction fades as the surface steepens: a floor with normal (0, 1) gets all of
    // platformFriction, a wall with normal (1, 0) gets none, so pushing against a wall does not
    // hold the character up.
    zqb2::setFriction(contact, m_settings->values().platformFriction * (1.0f - std::fabs(m_worldManifold.normal.x)));
}

// ---- the frame ----

void ZQPObjectAssetCharacter::update(float dt) {
    b2Body* body = physicsBody();
    if (body) {
        setPosition(body->GetPosition().x * zqb2::kUnitsPerMetre, body->GetPosition().y * zqb2::kUnitsPerMetre);
        // Box2D angles grow counterclockwise in radians and cocos2d rotations clockwise in
        // degrees, hence the sign.
        setRotation(-(body->GetAngle() * zqb2::kDegreesPerRadian));
    }
    ZQPObject::update(dt);
    if (!body) return;
    const ZQGameFieldSettings::Values& settings = m_settings->values();
    m_frameVelocity = cocos2d::Vec2::ZERO;
    if (m_flags & kJumping) {
        // The upward speed is set anew each frame against gravity, and drive then adds upForce
        // once more. With upForce.y at 5 and moveSpeed.y at 8, 5 + 5 is clamped to 8.
        zqb2::setLinearVelocity(body, b2Vec2(body->GetLinearVelocity().x, settings.upForce.y));
        m_frameVelocity += settings.upForce;
        m_jumpTime += dt;
        if (m_jumpTime >= settings.upForceDuration) m_flags &= ~kJumping;
    }
    if (m_flags & kBouncePending) {
        // The bounce replaces the whole velocity and ends a running jump, so the jump force does
        // not overwrite it in the next frame.
        zqb2::setLinearVelocity(body, b2Vec2(settings.bounceForce.x, settings.bounceForce.y));
        m_flags &= ~(kBouncePending | kJumping);
    }
    // Has to come before drive, which reads kOnGround to choose whether the air friction applies.
    if (!settings.directMovement && zqb2::isActive(body)) groundTest();
    applyLean();
    drive(dt);
    if (m_fallPending) {
        m_fallPending = false;
        // As a sensor the fixture no longer collides, so the character drops through the ground;
        // the bodies joined to it are treated the same way below.
        if (b2Fixture* fixture = body->GetFixtureList()) fixture->SetSensor(true);
        auto model = characterModel();
        zqb2::setLinearVelocity(body, b2Vec2(0.0f, (model ? model->fallAttribute() : 0.0f) * zqb2::kUnitsPerMetre));
        for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next)
            if (b2Fixture* fixture = edge->other ? edge->other->GetFixtureList() : nullptr) fixture->SetSensor(true);
    }
    if (m_destroyRequested) {
        m_destroyRequested = false;
        setState(kZQPObjectStateDying);
    }
    if (settings.bounceForce != m_knownBounceForce) {
        m_knownBounceForce = settings.bounceForce;
        // Clearing the flag makes the next ground hit count as a fresh landing, which queues a
        // bounce with the new force.
        m_flags &= ~kOnGround;
    }
    if (body->IsFixedRotation() != m_settings->fixedRotation) {
        body->SetFixedRotation(m_settings->fixedRotation);
        // Locking the rotation also returns the body to the model's starting angle; otherwise it
        // would stay frozen at whatever tilt it had.
        if (m_settings->fixedRotation && model())
            zqb2::setTransform(body, body->GetPosition(), -(model()->rotationAt(0.0f, 0) * zqb2::kRadiansPerDegree));
    }
}

void ZQPObjectAssetCharacter::groundTest() {
    // While the jump force acts, the ground just left is still within reach of the rays and would
    // count as a landing.
    if (m_flags & kJumping) {
        m_flags &= ~kOnGround;
        return;
    }
    b2Body* body = physicsBody();
    b2World* bodyWorld = body->GetWorld();
    b2Fixture* fixture = body->GetFixtureList();
    if (!fixture || !bodyWorld) {
        m_flags &= ~kOnGround;
        return;
    }
    const b2AABB box = fixture->GetAABB(0);
    const float t = m_settings->values().groundThreshold;
    GroundRayCast rays(body);
    // The two rays cross along the bottom edge. With the bottom at y = 2 and a threshold of 0.1,
    // the first runs from 2.1 at the left to 1.9 at the right, and the second, cast only after a
    // miss, slopes the other way.
    zqb2::rayCast(bodyWorld, &rays, b2Vec2(box.lowerBound.x, box.lowerBound.y + t), b2Vec2(box.upperBound.x, box.lowerBound.y - t));
    if (!rays.hit)
        zqb2::rayCast(bodyWorld, &rays, b2Vec2(box.upperBound.x, box.lowerBound.y + t), b2Vec2(box.lowerBound.x, box.lowerBound.y - t));
    ZQPObjectAsset* ground = rays.hit;
    if (!ground) {
        m_flags &= ~kOnGround;
        return;
    }
    // Kept alive through the calls below, which may end either object.
    ground->retain();
    // The ground is told of the touch even if it turns out not to be standable. Both calls pass a
    // null contact, so receivers must not rely on one.
    ground->beginContact(this, nullptr, false);
    if (ground->auxiliaryFlag() && ground->collisionType() == 1 && ground->objectType() != kDecorationObject) {
        beginContact(ground, nullptr, false);
        setOnGround(true);
    }
    ground->release();
}

void ZQPObjectAssetCharacter::applyLean() {
    b2Body* body = physicsBody();
    const ZQGameFieldSettings::Values& settings = m_settings->values();
    const bool left = m_flags & kLeaningLeft, right = m_flags & kLeaningRight;
    if (left && body->GetAngularVelocity() > -kLeanLimit)
        zqb2::setAngularVelocity(body, body->GetAngularVelocity() + settings.leftLeanForce * m_leanFactor);
    if (right && body->GetAngularVelocity() < kLeanLimit)
        zqb2::setAngularVelocity(body, body->GetAngularVelocity() - settings.rightLeanForce * m_leanFactor);
    // Without lean input the spin is scaled once per frame: a rotationScale of 0.9 turns 2 into
    // 1.8, then 1.62.
    if (!left && !right) zqb2::setAngularVelocity(body, body->GetAngularVelocity() * settings.rotationScale);
}

void ZQPObjectAssetCharacter::drive(float dt) {
    b2Body* body = physicsBody();
    const ZQGameFieldSettings::Values& settings = m_settings->values();
    const cocos2d::Vec2 direction = m_settings->gameplayDirection();
    if (settings.directMovement) {
        if (settings.forcedMovement)
            m_targetPosition += cocos2d::Vec2(m_moveInput.x * settings.moveSpeed.x, m_moveInput.y * settings.moveSpeed.y) +
                                direction * (settings.gameSpeed * dt * 60.0f);
        if (m_targetJoint)
            zqb2::setTarget(m_targetJoint, b2Vec2(m_targetPosition.x * zqb2::kMetresPerUnit, m_targetPosition.y * zqb2::kMetresPerUnit));
        auto model = characterModel();
        if (model && model->autoTilt()) {
            const float vx = std::clamp(body->GetLinearVelocity().x, -kTiltLimit, kTiltLimit);
            // Smoothed over frames: 40 percent of the old angle and 60 percent of the wanted one.
            // At vx = 20 the wanted angle is about -1.571, so from zero the first frame gives
            // -0.942.
            m_tiltAngle = m_tiltAngle * 0.4f + (vx / -kTiltLimit * kQuarterTurn) * 0.6f;
            zqb2::setAngularVelocity(body, (m_tiltAngle - body->GetAngle()) * kTiltSpring);
        }
        return;
    }
    if (settings.gameSpeed != 0.0f && settings.forcedMovement) m_frameVelocity += direction * settings.gameSpeed;
    m_frameVelocity += cocos2d::Vec2(m_moveInput.x * settings.moveSpeed.x * kMoveFactor,
                                     m_moveInput.y * settings.moveSpeed.y * kMoveFactor);
    b2Vec2 v = body->GetLinearVelocity() + b2Vec2(m_frameVelocity.x, m_frameVelocity.y);
    // A moveSpeed of zero on an axis leaves that axis unclamped, so falling speed, for example,
    // stays free.
    if (settings.moveSpeed.x > 0.0f) v.x = std::clamp(v.x, -settings.moveSpeed.x, settings.moveSpeed.x);
    if (settings.moveSpeed.y > 0.0f) v.y = std::clamp(v.y, -settings.moveSpeed.y, settings.moveSpeed.y);
    // Applied after the clamp and only in the air, once per frame whatever dt is; a factor of 1
    // keeps the speed.
    if (!(m_flags & kOnGround)) {
        v.x *= settings.characterFriction.x;
        v.y *= settings.characterFriction.y;
    }
    zqb2::setLinearVelocity(body, v);
}
