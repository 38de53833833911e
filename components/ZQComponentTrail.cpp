/*
 * Draws a ribbon behind its entity. init creates the streak from the attributes and adds it to the
 * entity's parent, and update then moves its head and turns its width across the direction of
 * travel, measured from the position of the previous update. "Enabled" signals that come before
 * the streak exists are remembered and applied at the end of init. Without a streak the other
 * methods do nothing to it.
 */
#include "components/ZQComponentTrail.h"

#include <cmath>
#include <limits>
#include <string>

#include "common/ZQTruncateToInt.h"
#include "components/ZQComponentValues.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/renderer/Texture2D.h"
#include "game2d/ZQDummyTexture.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelSpriteContainer.h"

namespace zq_component_trail {

// Factor from attribute positions to scene units.
constexpr float kUnits = 50.0f;
// The streak's minimum segment length: shorter moves of the head add no new segment.
constexpr float kMinSegment = 10.0f;
// Ninety degrees in radians, as rotateByAngle expects.
constexpr float kQuarterTurn = 1.5707964f;

struct Blending {
    const char* name;
    cocos2d::BlendFunc blend;
};
// Any other value blends additively.
const Blending kBlendings[] = {
    {"kDisabled", cocos2d::BlendFunc::DISABLE},
    {"kAlphaPremultiplied", cocos2d::BlendFunc::ALPHA_PREMULTIPLIED},
    {"kAlphaNonPremultiplied", cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED},
};

// Compares the name with the table rows in order; the additive fallback also covers an attribute
// that is missing.
cocos2d::BlendFunc blendNamed(const std::string& name) {
    for (const Blending& row : kBlendings)
        if (name == row.name) return row.blend;
    return cocos2d::BlendFunc::ADDITIVE;
}

}  // namespace zq_component_trail

ZQComponentTrail::ZQComponentTrail() { createJsObject(ZQJsClassId::kComponentTrail, this); }

ZQComponentTrail::~ZQComponentTrail() {
    if (!m_streak) return;
    // Leaving the parent comes first, while the reference from init still keeps the streak alive.
    m_streak->removeFromParent();
    m_streak->release();
}

void ZQComponentTrail::init() {
    using namespace zq_component_trail;
    ZQEntityAssetCc* owner = entity();
    // A second init keeps the existing streak instead of adding another one beside it.
    if (!owner || m_streak) return;
    cocos2d::Texture2D* texture = nullptr;
    if (const auto* picture = dynamic_cast<const ZQAttributeSprite*>(attribute("Texture")); picture && picture->value())
        texture = picture->value()->getTexture(0);
    // A missing picture or a texture that can't be had still gives a ribbon, drawn with the dummy
    // texture.
    if (!texture) texture = getDummyTexture();
    m_streak = cocos2d::MotionStreak3D::create(zqComponentValue<ZQAttributeFloat>(*this, "Fade", 1.0f), kMinSegment,
                                               zqComponentValue<ZQAttributeFloat>(*this, "Width", 30.0f),
                                               cocos2d::Color3B::WHITE, texture);
    if (!m_streak) return;
    m_streak->retain();
    m_streak->setCameraMask(owner->getCameraMask(), true);
    const cocos2d::Color4F color =
        zqComponentValue<ZQAttributeColor>(*this, "Color", cocos2d::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    // Needs m_streak to be set already. Colour parts are on a scale of 0 to 255 here, as the white
    // default shows, not 0 to 1.
    setColor(color.r, color.g, color.b);
    m_streak->setOpaque(false);
    m_streak->setBlendFunc(blendNamed(zqComponentValue<ZQAttributeStringList>(*this, "Blending", std::string())));
    const cocos2d::Vec3 position = zqComponentValue<ZQAttributeVector3D>(*this, "Position", cocos2d::Vec3());
    // A position z of 0.5 gives order 25. An entity without a parent leaves the streak out of the
    // scene, held only by this component.
    if (cocos2d::Node* parent = owner->getParent()) parent->addChild(m_streak, zqTruncateToInt(position.z * kUnits));

    const ZQBaseAttribute* enabled = attribute("Enabled");
    // With links on "Enabled" the streak starts hidden and waits for a signal; the stored value
    // counts only for an unlinked input.
    m_streak->setVisible(enabled && enabled->links().empty() && zqComponentValue<ZQAttributeBool>(*this, "Enabled", false));
    // A signal that came early wins over the attribute, so this has to follow the line that reads
    // it.
    if (m_pendingVisible != 0) m_streak->setVisible(m_pendingVisible > 0);
    m_pendingVisible = 0;
}

void ZQComponentTrail::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (!m_streak) {
        // 1 asks to show and -1 to hide; 0 is left to mean that no signal has come. A later signal
        // replaces an earlier one.
        m_pendingVisible = value ? 1 : -1;
        return;
    }
    if (isAttributeNamed(port, "Enabled")) m_streak->setVisible(value);
}

void ZQComponentTrail::update(float) {
    using namespace zq_component_trail;
    ZQEntityAssetCc* owner = entity();
    if (!m_streak || !owner) return;
    const cocos2d::Vec3 position = owner->getPosition3D();
    cocos2d::Vec3 direction = position - m_lastPosition;
    // An entity that stands still gives a zero vector, which normalize leaves as it is, so the
    // sweep axis is zero too.
    direction.normalize();
    // The ribbon spreads at a right angle to the travel, in the ground plane.
    const cocos2d::Vec2 across = cocos2d::Vec2(direction.x, direction.z).rotateByAngle(cocos2d::Vec2::ZERO, kQuarterTurn);
    // Travel along x, direction (1, 0, 0), turns into across (0, 1) and the axis (0, 0, 1).
    // Straight up, across is zero, and adding direction.y gives (1, 0, 0), so a vertical trail
    // keeps its width.
    m_streak->setSweepAxis(cocos2d::Vec3(direction.y + across.x, 0.0f, across.y));
    // Stored after the direction is taken; any earlier and the difference would be zero.
    m_lastPosition = position;

    // Read on each update, so a changed "Position" moves the head without a new init.
    const cocos2d::Vec3 offset = zqComponentValue<ZQAttributeVector3D>(*this, "Position", cocos2d::Vec3());
    // The streak is the entity's sibling: its head is the entity's point in their parent's
    // space. (The point in world space would be placed a second time by the parent's own
    // transform, which the scene's layer has as soon as the window is not of the design's
    // shape.)
    m_streak->setPosition3D(owner->getNodeToParentTransform().transformPoint(offset * kUnits));
    m_streak->setLocalZOrder(zqTruncateToInt(offset.z));
}

float ZQComponentTrail::setGlobalDepth(float depth) {
    if (m_streak) m_streak->setGlobalZOrder(depth);
    return ZQComponent::setGlobalDepth(depth);
}

float ZQComponentTrail::globalDepth() const {
    // Gives the z of the streak's head as update last placed it, or the largest float before there
    // is a streak.
    return m_streak ? m_streak->getPosition3D().z : std::numeric_limits<float>::max();
}

void ZQComponentTrail::setColor(float r, float g, float b) {
    // Before init the colour is dropped, not stored; init then takes it from the "Color"
    // attribute.
    if (m_streak) m_streak->setColor(cocos2d::Color3B(zqLowByte(r), zqLowByte(g), zqLowByte(b)));
}
