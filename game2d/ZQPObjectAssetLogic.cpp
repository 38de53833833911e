/*
 * Applies a logic model's modifiers to a unit at the moment it touches the trigger. beginContact
 * narrows the contact down to a unit whose obstacle asset matches the model, then reads one
 * operation name that governs the velocity, position, rotation and scale modifiers alike. Velocity
 * and scale change on the spot, while position and rotation are handed to the unit as pending
 * operations. Nothing is remembered between contacts, so repeated touches compound: two contacts
 * with kMultiply 2 on scale X leave four times the original.
 */
#include "game2d/ZQPObjectAssetLogic.h"

#include <string>

#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/ZQSensorTrigger.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectLogic.h"

namespace {

// Modifier units: 1/32 of a second's frame.
constexpr float kModifierUnit = 0.03125f;
// Reciprocal of kModifierUnit (32 * 0.03125 = 1), so an axis without a modifier survives the
// conversion to modifier units and back.
constexpr float kFramesPerSecond = 32.0f;

bool isLogicOperation(const std::string& op) { return op == "kAdd" || op == "kMultiply" || op == "kReplace"; }

// Used for velocity and scale. An unknown operation would leave the value as it is, though
// beginContact has already turned such names away.
float logicApplied(float current, const std::string& op, float m) {
    if (op == "kAdd") return m + current;
    if (op == "kMultiply") return current * m;
    if (op == "kReplace") return m;
    return current;
}

// An add of 0 or a multiply by 1 logicChanges nothing and is not passed on.
bool logicChanges(const std::string& op, float m) {
    // A replace passes even with 0, because setting a value to 0 is a real change.
    return (op == "kAdd" && m != 0.0f) || (op == "kMultiply" && m != 1.0f) || op == "kReplace";
}

// A missing attribute reads as zero. logicChanges drops that for kAdd, but lets it through for
// kMultiply and kReplace.
cocos2d::Vec2 logicPoint(const ZQModel& model, const char* name) {
    const auto* attribute = model.exactAttribute<ZQAttributePoint>(name);
    return attribute ? attribute->value() : cocos2d::Vec2::ZERO;
}

float logicFloat(const ZQModel& model, const char* name) {
    const auto* attribute = model.exactAttribute<ZQAttributeFloat>(name);
    return attribute ? attribute->value() : 0.0f;
}

}  // namespace

ZQPObjectAssetLogic* ZQPObjectAssetLogic::create(const std::shared_ptr<ZQModelObjectLogic>& model) {
    if (!model) return nullptr;
    auto* logic = new ZQPObjectAssetLogic(model);
    logic->autorelease();
    return logic;
}

ZQPObjectAssetLogic::ZQPObjectAssetLogic(const std::shared_ptr<ZQModelObjectLogic>& model)
    : ZQPObjectAsset(model), m_logic(model) {
    setObjectKind(kZQPObjectTrigger);
    m_collisionType = 1;
    m_destroyMode = kDestroyNo;
    m_objectType = kPlatformObject;
    m_linearDrive = false;
}

void ZQPObjectAssetLogic::createBody(b2World* world, bool allowSkip) {
    ZQPObjectAsset::createBody(world, allowSkip);
    // Has to follow the base call, which makes the body that the trigger setup works on.
    zqMakeSensorTrigger(physicsBody());
}

void ZQPObjectAssetLogic::beginContact(ZQPObject* other, b2Contact*, bool) {
    if (!other || !(other->objectKind() & kZQPObjectUnit)) return;
    auto* unit = dynamic_cast<ZQPObjectAssetUnit*>(other);
    if (!unit) return;
    auto unitModel = std::dynamic_pointer_cast<ZQModelObjectAssetUnit>(unit->model());
    auto obstacle = unitModel ? unitModel->obstacleAsset() : nullptr;
    // The match is on the asset's id, not on one placed object, so units sharing the asset are
    // affected alike. A unit without an obstacle asset is ignored.
    if (!obstacle || obstacle->id() != m_logic->affectedAssetId()) return;

    const ZQModel& model = *m_logic;
    const auto* operation = model.exactAttribute<ZQAttributeStringList>("Affect operation");
    const std::string op = operation ? operation->value() : std::string();
    // A missing operation attribute gives an empty string and also ends here, before the unit has
    // been touched.
    if (!isLogicOperation(op)) return;

    if (m_logic->hasLinearVelocityModifier()) {
        const cocos2d::Vec2 m = logicPoint(model, "Linear Velocity Modifier");
        auto modify = [&](cocos2d::Vec2 v) {
            if (m_logic->hasLinearVelocityModifierX()) v.x = logicApplied(v.x, op, m.x);
            if (m_logic->hasLinearVelocityModifierY()) v.y = logicApplied(v.y, op, m.y);
            return v;
        };
        if (unit->linearDrive()) {
            unit->setMovement(modify(unit->movement()));
        } else if (b2Body* body = unit->physicsBody()) {
            const b2Vec2 b = body->GetLinearVelocity();
            // Metres a second become modifier units. At 0.05 m per design unit, 3.2 m/s is 64
            // units a second, and times 1/32 that is 2. A kAdd of 1 makes 3, which converts back
            // to 4.8 m/s.
            const cocos2d::Vec2 v = modify(cocos2d::Vec2(b.x / zqb2::kMetresPerUnit * kModifierUnit,
                                                         b.y / zqb2::kMetresPerUnit * kModifierUnit));
            const b2Vec2 next(v.x * zqb2::kMetresPerUnit * kFramesPerSecond, v.y * zqb2::kMetresPerUnit * kFramesPerSecond);
            // Static bodies do not move in Box2D and are left alone. Others are woken for a
            // non-zero velocity, since a sleeping body is not simulated.
            if (body->GetType() != b2_staticBody) {
                if (b2Dot(next, next) > 0.0f) body->SetAwake(true);
                zqb2::setLinearVelocity(body, next);
            }
        }
    }
    if (m_logic->hasAngularVelocityModifier()) {
        const float m = logicFloat(model, "Angular Velocity Modifier");
        if (unit->linearDrive()) {
            if (logicChanges(op, m)) unit->setAngularSpeed(logicApplied(unit->angularSpeed(), op, m));
        } else if (b2Body* body = unit->physicsBody(); body && logicChanges(op, m)) {
            const float w = body->GetAngularVelocity();
            // The body's speed stays in radians a second and only m is converted, for add and
            // replace; multiply uses m as a plain factor. With w = 1, kAdd 16 gives 1.5 and
            // kMultiply 2 gives 2.
            const float next = op == "kAdd" ? m * kModifierUnit + w : op == "kMultiply" ? w * m : m * kModifierUnit;
            if (body->GetType() != b2_staticBody) {
                if (next * next > 0.0f) body->SetAwake(true);
                zqb2::setAngularVelocity(body, next);
            }
        }
    }
    const cocos2d::Vec2 position = logicPoint(model, "Position Modifier");
    // Passed on with its operation instead of applied here, because Box2D does not let a body's
    // transform be set during a step, which is when contact callbacks run.
    if (m_logic->hasPositionModifierX() && logicChanges(op, position.x)) unit->setPendingPositionXOperation(position.x, op);
    if (m_logic->hasPositionModifierY() && logicChanges(op, position.y)) unit->setPendingPositionYOperation(position.y, op);
    if (m_logic->hasRotationModifier()) {
        const float m = logicFloat(model, "Rotation Modifier");
        if (logicChanges(op, m)) unit->setPendingRotationOperation(m, op);
    }
    const cocos2d::Vec2 scale = logicPoint(model, "Scale Modifier");
    if (m_logic->hasScaleModifierX() && logicChanges(op, scale.x)) unit->setScaleX(logicApplied(unit->getScaleX(), op, scale.x));
    if (m_logic->hasScaleModifierY() && logicChanges(op, scale.y)) unit->setScaleY(logicApplied(unit->getScaleY(), op, scale.y));
}
