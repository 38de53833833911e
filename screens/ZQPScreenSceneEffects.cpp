// The destroy area, the white flash and the shake of the field, the magnet that pulls
// powerups to the characters, the distance counted into the scores, and the end of every
// enemy on screen.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "common/ZQLog.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQScreenArea.h"
#include "game2d/physics/ZQBox2D.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQGameFieldSettings.h"
#include "screens/ZQPScreenScene.h"
#include "services/ZQScoreStore.h"

namespace {

constexpr float kUnsetThreshold = ZQScreenArea::kUnsetThreshold;
constexpr float kDefaultSides = ZQScreenArea::kDefaultSidesThreshold;
constexpr float kDefaultBack = ZQScreenArea::kDefaultBackThreshold;
constexpr float kQuarterTurnRadians = 1.57079632679f;
constexpr float kMagnetRadius = 400.0f;
constexpr float kShakeAmplitude = 70.0f;
// An extent below this many units counts as none.
constexpr float kPointExtent = 0.001f;
// How far inside an edge's line, relative to the distance from its corner, an object's
// middle must lie to skip the exact test against that edge.
constexpr float kInsideMargin = 0.01f;

cocos2d::Vec2 turnAbout(const cocos2d::Vec2& point, const cocos2d::Vec2& centre, float radians) {
    return point.rotateByAngle(centre, radians);
}

bool neverLeavesHere(const ZQPObject& object) {
    const int kind = object.objectKind();
    if (kind == kZQPObjectBackgroundLayer || kind == kZQPObjectText || kind == kZQPObjectGroup) return true;
    if (kind == kZQPObjectCharacter && object.state() != kZQPObjectStateDying) return true;
    if (object.state() == kZQPObjectStateRemoved) return true;
    if (kind == kZQPObjectPowerup && object.state() == kZQPObjectStateActive) return true;
    // An object that carries an active powerup stays with it.
    for (cocos2d::Node* child : object.getChildren()) {
        auto* held = ZQPObject::of(child);
        if (held && held->objectKind() == kZQPObjectPowerup && held->state() == kZQPObjectStateActive) return true;
    }
    return false;
}

// The extent the destroy area measures: the object's picture; without one, the box of its
// body's fixtures (an invisible platform leaves only when all of it has); without either, a
// box of no size at the object's place, which the test below treats as a point.
cocos2d::Rect destroyAreaBox(const ZQPObject& object) {
    const cocos2d::Rect& picture = object.placedBox();
    if (picture.size.width > 0.0f && picture.size.height > 0.0f) return picture;
    const b2Body* body = object.physicsBody();
    if (!body || !body->GetFixtureList()) return picture;
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    bool first = true;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, body->GetTransform(), child);
            if (first) all = box;
            else all.Combine(box);
            first = false;
        }
    }
    const float k = zqb2::kUnitsPerMetre;
    return cocos2d::Rect(all.lowerBound.x * k, all.lowerBound.y * k, (all.upperBound.x - all.lowerBound.x) * k,
                         (all.upperBound.y - all.lowerBound.y) * k);
}

}  // namespace

// Asked once an object each update: inline, as a handful of compares should be.
inline bool ZQPScreenScene::destroyAreaHoldsButForTheWindow() const {
    const ZQGameFieldSettings::Values& values = m_settings->values();
    const DestroyArea& area = m_destroyArea;
    return area.known && area.back == values.backDeletionThreshold && area.sides == values.sidesDeletionThreshold &&
           area.angle == values.gameplayAngleDirection && area.camera == m_cameraNode->getPosition();
}

const ZQPScreenScene::DestroyArea& ZQPScreenScene::destroyArea() {
    const ZQGameFieldSettings::Values& values = m_settings->values();
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    const cocos2d::Vec2 camera = m_cameraNode->getPosition();
    DestroyArea& area = m_destroyArea;
    // The edges hang only on these; worked out again when one of them changes.
    if (destroyAreaHoldsButForTheWindow() && area.window.width == window.width && area.window.height == window.height)
        return area;
    static uint64_t lastStamp = 0;
    area.stamp = ++lastStamp;
    area.known = true;
    area.back = values.backDeletionThreshold;
    area.sides = values.sidesDeletionThreshold;
    area.angle = values.gameplayAngleDirection;
    area.window = window;
    area.camera = camera;
    const bool sidesTested = values.sidesDeletionThreshold != kUnsetThreshold;
    const bool backTested = values.backDeletionThreshold != kUnsetThreshold;
    area.tested[0] = area.tested[2] = sidesTested;
    area.tested[1] = backTested;
    if (!sidesTested && !backTested) return area;
    const float s = sidesTested ? values.sidesDeletionThreshold : kDefaultSides;
    const float b = backTested ? values.backDeletionThreshold : kDefaultBack;

    const cocos2d::Vec2 z(window.width / 2.0f, window.height / 2.0f);
    const float theta = values.gameplayAngleDirection * zqb2::kRadiansPerDegree;
    const float hw = window.width / 2.0f + b, hh = window.height / 2.0f + s;
    const cocos2d::Vec2 turned[4] = {turnAbout(z + cocos2d::Vec2(hw, -hh), z, -theta),
                                     turnAbout(z + cocos2d::Vec2(-hw, -hh), z, -theta),
                                     turnAbout(z + cocos2d::Vec2(-hw, hh), z, -theta),
                                     turnAbout(z + cocos2d::Vec2(hw, hh), z, -theta)};
    float minX = turned[0].x, maxX = turned[0].x, minY = turned[0].y, maxY = turned[0].y;
    for (const cocos2d::Vec2& p : turned) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    area.q[0] = turnAbout(cocos2d::Vec2(maxX, minY), z, -theta) - camera;
    area.q[1] = turnAbout(cocos2d::Vec2(minX, minY), z, -theta) - camera;
    area.q[2] = turnAbout(cocos2d::Vec2(minX, maxY), z, -theta) - camera;
    area.q[3] = turnAbout(cocos2d::Vec2(maxX, maxY), z, -theta) - camera;
    for (int i = 0; i < 3; ++i) {
        const float a = -theta - kQuarterTurnRadians - static_cast<float>(i) * kQuarterTurnRadians;
        area.across[i] = cocos2d::Vec2(std::cos(a), std::sin(a));
    }
    return area;
}

const ZQPScreenScene::DestroyArea& ZQPScreenScene::destroyAreaDuringWalk() {
    return destroyAreaHoldsButForTheWindow() ? m_destroyArea : destroyArea();
}

void ZQPScreenScene::checkDestroyArea(ZQPObject* object) {
    if (object) testDestroyArea(object, destroyArea());
}

void ZQPScreenScene::checkDestroyAreaDuringWalk(ZQPObject* object) {
    if (object) testDestroyArea(object, destroyAreaDuringWalk());
}

void ZQPScreenScene::testDestroyArea(ZQPObject* object, const DestroyArea& area) {
    if (!area.tested[0] && !area.tested[1]) return;

    const cocos2d::Rect box = destroyAreaBox(*object);
    // The test hangs on the box and the edges alone: bit for bit the box it kept last time
    // under the same edges is kept again. Asked before whether the object may leave at all:
    // most objects stand still, and the answer to that is to leave the object alone as well.
    ZQPObject::KeptBox& kept = object->destroyAreaKeptBox();
    if (kept.areaStamp == area.stamp && std::memcmp(&kept.box, &box, sizeof(box)) == 0) return;
    if (neverLeavesHere(*object)) return;
    const cocos2d::Vec2 m(box.getMidX(), box.getMidY());
    // Edge 1 is behind the characters, edges 0 and 2 beside them; the edge ahead is never tested.
    for (int i = 0; i < 3; ++i) {
        if (!area.tested[i]) continue;
        // Most objects lie well inside: their middle is on the inner side of the edge's
        // line, and the stroke through it crosses that line at most halfway along, never
        // beyond the ends the test below asks for. The margin keeps objects within rounding
        // of the line for the exact test.
        const cocos2d::Vec2 fromCorner = m - area.q[i];
        const float inside = -(fromCorner.x * area.across[i].x + fromCorner.y * area.across[i].y);
        if (inside > kInsideMargin * (1.0f + std::fabs(fromCorner.x) + std::fabs(fromCorner.y))) continue;
        // The object's half extent across the edge: it leaves when the edge's line lies
        // beyond its far end. A box of no extent there is its middle point, past which the
        // line must lie (halfway along a unit stroke through it).
        const cocos2d::Vec2& across = area.across[i];
        cocos2d::Vec2 v(across.x * box.size.width / 2.0f, across.y * box.size.height / 2.0f);
        float beyond = 1.0f;
        if (v.length() < kPointExtent) {
            v = across;
            beyond = 0.5f;
        }
        float along = 0.0f;
        if (cocos2d::Vec2::isLineIntersect(m + v, m - v, area.q[i], area.q[i + 1], &along, nullptr) && along > beyond) {
            object->setState(kZQPObjectStateRemoved);
            return;
        }
    }
    kept.box = box;
    kept.areaStamp = area.stamp;
}

void ZQPScreenScene::setFlash(float seconds) {
    zqLog("[ZQPScreenScene] - flash: %f", static_cast<double>(seconds));
    m_flashTime = m_flashDuration = seconds;
    if (seconds == 0.0f && m_flashLayer) m_flashLayer->setOpacity(0);
}

void ZQPScreenScene::setShake(float seconds) {
    zqLog("[ZQPScreenScene] - shake: %f", static_cast<double>(seconds));
    m_shakeTime = seconds;
    if (seconds == 0.0f) setPosition(cocos2d::Vec2::ZERO);
}

void ZQPScreenScene::stepEffects(float dt) {
    if (m_flashLayer) {
        if (m_flashTime > 0.0f && m_flashDuration > 0.0f) {
            // The share of the flash still to come; one that is not a number (an infinite
            // flash from a game's data) shows none.
            const float left = m_flashTime / m_flashDuration;
            const int level = left > 0.0f ? static_cast<int>(std::min(left, 1.0f) * 255.0f) : 0;
            m_flashLayer->setOpacity(static_cast<uint8_t>(level));
            m_flashTime -= dt;
        } else {
            m_flashLayer->setOpacity(0);
        }
    }
    if (m_shakeTime > 0.0f) {
        const float k = std::clamp(m_shakeTime, 0.0f, 1.0f);
        setPosition(noise1((m_shakeTime + 200.0) * 16.0) * kShakeAmplitude * k,
                    noise1((m_shakeTime + 150.0) * 16.0) * kShakeAmplitude * k);
        m_shakeTime -= dt;
    }
}

void ZQPScreenScene::pullPowerups() {
    const cocos2d::Vec2 focus = m_inputController->focusPoint();
    for (cocos2d::Node* child : m_cameraNode->getChildren()) {
        auto* powerup = dynamic_cast<ZQPObjectAsset*>(child);
        if (!powerup || powerup->objectKind() != kZQPObjectPowerup || !powerup->physicsBody()) continue;
        const float d = powerup->getPosition().distance(focus);
        if (d >= kMagnetRadius) continue;
        const float t = std::pow(1.0f - d / kMagnetRadius, 3.0f);
        const cocos2d::Vec2 target = focus * t + powerup->getPosition() * (1.0f - t);
        b2Body* body = powerup->physicsBody();
        zqb2::setTransform(body, b2Vec2(target.x * zqb2::kMetresPerUnit, target.y * zqb2::kMetresPerUnit), body->GetAngle());
    }
}

void ZQPScreenScene::countProgress() {
    if (!m_inputController->anyCharacterAlive()) return;
    const float p = m_settings->gameplayDirection().dot(m_inputController->focusPoint());
    if (m_lastProgress == -FLT_MAX) {
        m_lastProgress = p;
        return;
    }
    const float delta = (p - m_lastProgress) * m_settings->values().scoreMultiplier;
    if (delta < 0.0f) return;
    // The world's entry and the global one, never the same entry twice.
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    ZQScoreEntry& global = scores.entry("");
    ZQScoreEntry& current = scores.currentEntry();
    auto add = [delta](ZQScoreEntry& entry) {
        entry.distance.current += delta;
        entry.distance.total += delta;
        entry.distance.best = std::max(entry.distance.best, entry.distance.current);
    };
    add(current);
    if (&current != &global) add(global);
    m_lastProgress = p;
}

void ZQPScreenScene::destroyEnemiesOnScreen() {
    std::vector<cocos2d::Node*> pending(m_cameraNode->getChildren().rbegin(), m_cameraNode->getChildren().rend());
    std::vector<ZQPObjectAsset*> enemies;
    while (!pending.empty()) {
        cocos2d::Node* node = pending.back();
        pending.pop_back();
        auto* asset = dynamic_cast<ZQPObjectAsset*>(node);
        if (asset && (asset->objectKind() & kZQPObjectUnit) && asset->destroyMode() == ZQPObjectAsset::kDestroyCollision &&
            asset->isActivated() && asset->isVisible() && asset->objectType() == ZQPObjectAsset::kEnemyObject)
            enemies.push_back(asset);
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
    }
    for (ZQPObjectAsset* enemy : enemies) enemy->setState(kZQPObjectStateDying);
}
