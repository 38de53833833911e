/*
 * Catches physics objects that come near the path's position and steers them along its key points.
 * Each update first captures new objects and then sets the velocity of those carried, moving an
 * object's target on as it gets close. A captured object has no gravity, has its own movement
 * switched off and bears the kZQPObjectOnPath mark until releaseObject undoes this. Carried
 * objects are not retained; a destroyed listener takes their entries out of m_carried.
 */
#include "game2d/ZQPObjectAssetPath.h"

#include <algorithm>
#include <cfloat>

#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelObjectPath.h"

namespace {

// Leaves a margin between catching and dropping: with a search radius of 100, an object is caught
// up to 100 and dropped beyond 110, so one at the edge does not flicker between the two.
constexpr float kEscapeFactor = 1.1f;
constexpr float kAngularSteering = 10.0f;

struct PathOption {
    const char* text;
    int value;
};
constexpr PathOption kPlayModes[] = {{"kPlayModeSingle", ZQPObjectAssetPath::kSingle},
                                    {"kPlayModeLoop", ZQPObjectAssetPath::kLoop},
                                    {"kPlayModePingPong", ZQPObjectAssetPath::kPingPong}};
constexpr PathOption kTargetOptions[] = {{"kAll", ZQPObjectAssetPath::kAllAssets},
                                        {"kCharacter", ZQPObjectAssetPath::kCharacters},
                                        {"kAssets", ZQPObjectAssetPath::kAssetsOfOneKind}};

template <size_t N>
int pathOptionValue(const PathOption (&rows)[N], const std::string& text) {
    for (const PathOption& row : rows)
        if (text == row.text) return row.value;
    // Text that matches no row gives 0.
    return 0;
}

bool isStaticBody(const b2Body* body) { return body->GetType() == b2_staticBody; }

}  // namespace

ZQPObjectAssetPath* ZQPObjectAssetPath::create(const std::shared_ptr<ZQModelObjectPath>& model) {
    if (!model) return nullptr;
    auto* path = new ZQPObjectAssetPath(model);
    path->autorelease();
    return path;
}

ZQPObjectAssetPath::ZQPObjectAssetPath(const std::shared_ptr<ZQModelObjectPath>& model)
    : ZQPObjectAsset(model), m_path(model) {
    setObjectKind(kZQPObjectTrigger);
    m_playMode = pathOptionValue(kPlayModes, model->playMode());
    m_targets = pathOptionValue(kTargetOptions, model->affectedAsset());
    m_objectAssetId = model->objectAssetId();
}

ZQPObjectAssetPath::~ZQPObjectAssetPath() { releaseAll(); }

// Key points are stored relative to the path. An index outside the list yields the path's own
// position, which steer relies on for index -1 on the way back and for a path without points.
cocos2d::Vec2 ZQPObjectAssetPath::keyPoint(int index) const {
    const auto& points = m_path->points();
    if (index >= 0 && static_cast<size_t>(index) < points.size()) return points[static_cast<size_t>(index)] + getPosition();
    return getPosition();
}

cocos2d::Rect ZQPObjectAssetPath::boundingRect() const {
    const cocos2d::Vec2 p = getPosition();
    cocos2d::Rect rect(p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f);
    for (const cocos2d::Vec2& point : m_path->points())
        rect = rect.unionWithRect(cocos2d::Rect(point.x + 5.0f + p.x, point.y + 5.0f + p.y, 10.0f, 10.0f));
    return rect;
}

void ZQPObjectAssetPath::setState(int state) {
    ZQPObjectAsset::setState(state);
    if (state == kZQPObjectStateDying) releaseAll();
}

void ZQPObjectAssetPath::cleanup() {
    // Carried objects are let go before the base class cleans up. Dying, cleanup and destruction
    // may follow one another, and later calls find an empty list.
    releaseAll();
    ZQPObjectAsset::cleanup();
}

void ZQPObjectAssetPath::releaseAll() {
    std::vector<Carried> carried;
    // The list is emptied before objects are released, so nothing that a release sets off can
    // change the vector being walked.
    carried.swap(m_carried);
    for (const Carried& entry : carried) releaseObject(entry.object);
}

// With release false only the entry goes. The destroyed listener uses that, since the object is on
// its way out and should not be touched.
void ZQPObjectAssetPath::removeCarried(ZQPObjectAsset* object, bool release) {
    auto it = std::find_if(m_carried.begin(), m_carried.end(), [object](const Carried& c) { return c.object == object; });
    if (it == m_carried.end()) return;
    m_carried.erase(it);
    if (release) releaseObject(object);
}

// Counterpart of capture; whatever is set there on an object has to be undone here. The body gets
// a gravity scale of 1.
void ZQPObjectAssetPath::releaseObject(ZQPObjectAsset* object) {
    object->setObjectKind(object->objectKind() & ~kZQPObjectOnPath);
    object->setMovementEnabled(true);
    if (b2Body* body = object->physicsBody()) zqb2::setGravityScale(body, 1.0f);
    object->removeEventListener(this);
}

void ZQPObjectAssetPath::update(float) {
    if (!gameFieldLayer()) return;
    capture();
    steer();
}

bool ZQPObjectAssetPath::isEligible(ZQPObjectAsset* asset) const {
    switch (m_targets) {
        case kCharacters:
            return (asset->objectKind() & kZQPObjectCharacter) != 0;
        case kAssetsOfOneKind: {
            if (!(asset->objectKind() & kZQPObjectUnit)) return false;
            // A negative asset id accepts units of every asset.
            if (m_objectAssetId < 0) return true;
            auto placed = asset->assetModel();
            auto referenced = placed ? placed->asset() : nullptr;
            return referenced && referenced->id() == m_objectAssetId;
        }
        default:
            return true;
    }
}

void ZQPObjectAssetPath::capture() {
    const float radius = m_path->searchRadius();
    // Walks a copy of the children, so that a change to the layer's list meanwhile does not upset
    // the loop.
    for (cocos2d::Node* child : std::vector<cocos2d::Node*>(gameFieldLayer()->getChildren())) {
        auto* asset = dynamic_cast<ZQPObjectAsset*>(child);
        if (!asset || asset == this || !isEligible(asset)) continue;
        if (asset->state() == kZQPObjectStateDying || asset->state() == kZQPObjectStateRemoved) continue;
        if (asset->getPosition().distance(getPosition()) > radius) continue;
        // The mark keeps an object from being added again on each frame and from being carried by
        // two paths at once.
        if ((asset->objectKind() & kZQPObjectOnPath) || !asset->physicsBody()) continue;
        zqb2::setGravityScale(asset->physicsBody(), 0.0f);
        asset->addEventListener(kDestroyedListener, this,
                                [this](ZQPObjectAsset* gone, ZQPObject*) { removeCarried(gone, false); });
        asset->setObjectKind(asset->objectKind() | kZQPObjectOnPath);
        asset->setMovementEnabled(false);
        // The first target is the path's own position; key point 0 follows once that is reached.
        m_carried.push_back(Carried{asset, 0, getPosition(), 1});
    }
}

void ZQPObjectAssetPath::steer() {
    const float radius = m_path->searchRadius();
    const float force = m_path->attractionForce() / 100.0f;
    const int pointCount = static_cast<int>(m_path->points().size());
    const bool flips = m_path->imageTransition() == "kFlip";
    std::vector<ZQPObjectAsset*> released;
    for (Carried& entry : m_carried) {
        ZQPObjectAsset* object = entry.object;
        if (object->state() == kZQPObjectStateDying) continue;
        b2Body* body = object->physicsBody();
        if (!body) continue;
        const b2Vec2 velocity = body->GetLinearVelocity();
        cocos2d::Vec2 d = entry.target - object->getPosition();
        // Only the direction to the target matters, not the distance. A vector too short to
        // normalise stays near zero, so the step merely damps the velocity.
        if (d.length() >= FLT_EPSILON) d.normalize();
        d = d * (m_path->speed() * force);
        // Blends the old velocity with the path's. At speed 10 and an attraction of 25, an object
        // moving at (4, 0) with its target straight above gets (3, 2.5). An attraction of 100
        // replaces the velocity outright.
        const b2Vec2 next(velocity.x * (1.0f - force) + d.x, velocity.y * (1.0f - force) + d.y);
        if (!isStaticBody(body)) {
            zqb2::setLinearVelocity(body, next);
            if (b2Dot(next, next) > 0.0f) body->SetAwake(true);
        }
        if (m_path->imageDirection()) {
            const float a = body->GetAngle();
            cocos2d::Vec2 r(std::cos(a), std::sin(a));
            // On the way back the image is mirrored through its X scale, so its front points
            // against the body's angle.
            if (entry.direction < 0 && flips) r = -r;
            // Turning speed is proportional to the signed angle still to go: a target at a right
            // angle to the left gives about 15.7 rad/s, fading to 0 as the object lines up.
            const float spin = kAngularSteering * r.getAngle(d);
            if (!isStaticBody(body)) {
                zqb2::setAngularVelocity(body, spin);
                if (spin * spin > 0.0f) body->SetAwake(true);
            }
        }
        const float distance = entry.target.distance(object->getPosition());
        // Distance is measured to the current target, and key points may lie further apart than
        // the radius. The check therefore ends for the whole path once one object has reached a
        // target.
        if (distance > kEscapeFactor * radius && m_noneReached) {
            released.push_back(object);
            continue;
        }
        if (distance >= kReachDistance) continue;
        m_noneReached = false;
        // With 3 points the index reads 3 while heading for the last one, so reaching that one is
        // the end. The test for more than 0 lets a path without points pass its first stop
        // normally.
        const bool forwardEnd = entry.direction > 0 && entry.nextPointIndex >= pointCount && entry.nextPointIndex > 0;
        const bool backwardEnd = entry.direction < 0 && entry.nextPointIndex < 0;
        if (!forwardEnd && !backwardEnd) {
            if (entry.direction > 0) {
                entry.target = keyPoint(entry.nextPointIndex);
                entry.nextPointIndex += 1;
            } else {
                // Backwards the index is lowered before use, forwards it is raised after. Turning
                // at 3 therefore aims at point 2 again, then 1, 0 and, at -1, the path's position,
                // where the direction changes back.
                entry.nextPointIndex -= 1;
                entry.target = keyPoint(entry.nextPointIndex);
            }
        } else if (m_playMode == kLoop) {
            entry.nextPointIndex = 0;
            entry.target = keyPoint(0);
            const cocos2d::Vec2 origin = getPosition() * zqb2::kMetresPerUnit;
            // A loop does not travel back: the body jumps to the path's position, converted to
            // metres, keeping its angle, and heads for key point 0.
            zqb2::setTransform(body, b2Vec2(origin.x, origin.y), body->GetAngle());
        } else if (m_playMode == kPingPong) {
            entry.direction = -entry.direction;
            if (m_path->imageDirection() && flips) object->setScaleX(-object->getScaleX());
        } else {
            if (!m_path->keepVelocity() && !isStaticBody(body)) zqb2::setLinearVelocity(body, b2Vec2(0.0f, 0.0f));
            released.push_back(object);
        }
    }
    // Removal waits until the loop is over, because erasing from m_carried would invalidate its
    // iteration.
    for (ZQPObjectAsset* object : released) removeCarried(object, true);
}
