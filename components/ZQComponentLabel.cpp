/*
 * Builds a text label once, when the component is attached to an entity, and afterwards only
 * switches its visibility, depth and text. Position, rotation, scale, colour and alignment are
 * read from the attributes during build() and not again. The holder carries the placement and
 * visibility, while the label below it carries the text and its look. The other methods test the
 * holder or label pointer, so they may be called when nothing was built.
 */
#include "components/ZQComponentLabel.h"

#include <limits>
#include <string>

#include "common/ZQTruncateToInt.h"
#include "components/ZQComponentValues.h"
#include "engine/2d/LabelBMFont.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQReadInteger.h"

namespace zq_component_label {

// A stored position of (1, 2, 0) places the holder at (50, 100, 0).
constexpr float kUnits = 50.0f;

struct Alignment {
    const char* name;
    cocos2d::Vec2 anchor;
    cocos2d::TextHAlignment alignment;
};
// Any other value leaves the label as its font made it.
const Alignment kAlignments[] = {
    {"kCCTextAlignmentCenter", cocos2d::Vec2(0.5f, 0.5f), cocos2d::TextHAlignment::CENTER},
    {"kCCTextAlignmentLeft", cocos2d::Vec2(0.0f, 0.5f), cocos2d::TextHAlignment::LEFT},
    {"kCCTextAlignmentRight", cocos2d::Vec2(1.0f, 0.5f), cocos2d::TextHAlignment::RIGHT},
};

}  // namespace zq_component_label

ZQComponentLabel::ZQComponentLabel() { createJsObject(ZQJsClassId::kComponentLabel, this); }

// The label is a child of the holder and leaves the entity with it; release() then gives back the
// reference taken in build().
ZQComponentLabel::~ZQComponentLabel() {
    if (m_holder) {
        m_holder->removeFromParent();
        m_holder->release();
    }
}

void ZQComponentLabel::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    build();
}

// An existing holder makes a second call return at once, so attaching again does not add a second
// text.
void ZQComponentLabel::build() {
    using namespace zq_component_label;
    ZQEntityAssetCc* owner = entity();
    if (!owner || m_holder) return;
    const std::string fontId = zqComponentValue<ZQAttributeStringList>(*this, "Font", std::string());
    const auto font = ZQModelController::getInstance()->modelById<ZQModelFont>(zqReadInteger(fontId));
    if (!font) return;
    m_label = font->createLabel();
    if (!m_label) return;

    // The text comes first because it creates the glyph children, which the camera mask here and
    // the depth at the end have to reach.
    m_label->setString(zqComponentValue<ZQAttributeString>(*this, "Text", std::string()));
    const cocos2d::Color4F color =
        zqComponentValue<ZQAttributeColor>(*this, "Color", cocos2d::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    // The colour's channels run from 0 to 255, not from 0 to 1, and are cut to bytes. Alpha is not
    // used.
    m_label->setColor(cocos2d::Color3B(zqLowByte(color.r), zqLowByte(color.g), zqLowByte(color.b)));
    m_label->setCameraMask(owner->getCameraMask(), true);
    const std::string alignment = zqComponentValue<ZQAttributeStringList>(*this, "Alignment", std::string());
    for (const Alignment& row : kAlignments) {
        if (alignment != row.name) continue;
        m_label->setAnchorPoint(row.anchor);
        m_label->setAlignment(row.alignment);
    }

    m_holder = ZQSprite3D::create();
    // create() returns an autoreleased node; this reference keeps the pointer valid until the
    // destructor, even if the entity drops its children earlier.
    m_holder->retain();
    m_holder->setPosition3D(zqComponentValue<ZQAttributeVector3D>(*this, "Position", cocos2d::Vec3()) * kUnits);
    m_holder->setRotationQuat(
        quaternionFromRotationAngles(zqComponentValue<ZQAttributeVector3D>(*this, "Rotation", cocos2d::Vec3())));
    const cocos2d::Vec3 scale = zqComponentValue<ZQAttributeVector3D>(*this, "Scale", cocos2d::Vec3(1, 1, 1));
    m_holder->setScaleX(scale.x);
    m_holder->setScaleY(scale.y);
    m_holder->setScaleZ(scale.z);
    // The label is not yet a child at this point, which is why it was given the same mask
    // separately above.
    m_holder->setCameraMask(owner->getCameraMask(), true);
    ZQScreenScene3D* scene = owner->screenScene();
    m_holder->setLightMask(scene ? 1u : 2u);
    // Outside a scene, and in a scene drawn flat, the text is drawn among the 2D drawing.
    if (!scene || scene->isEssential2D()) m_holder->makeOverlay();
    m_holder->addChild(m_label);
    // The drawing order among the entity's children follows the scaled z with its fraction cut
    // off: a stored z of 0.03 becomes 1.5 and gives order 1.
    owner->addChild(m_holder, zqTruncateToInt(m_holder->getPositionZ()));

    // Needs the holder to exist, since it sets the holder's visibility. Without a stored "Enabled"
    // the text starts hidden.
    setEnabled(zqComponentValue<ZQAttributeBool>(*this, "Enabled", false));
    setGlobalDepth(storedGlobalDepth());
}

void ZQComponentLabel::setEnabled(bool enabled) {
    ZQComponent::setEnabled(enabled);
    if (m_holder) m_holder->setVisible(enabled);
}

void ZQComponentLabel::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (m_holder && isAttributeNamed(port, "Enabled")) setEnabled(value);
}

float ZQComponentLabel::setGlobalDepth(float depth) {
    if (m_label) {
        // The glyphs are the label's children; the label itself draws nothing.
        for (cocos2d::Node* glyph : m_label->getChildren()) glyph->setGlobalZOrder(depth);
    }
    return ZQComponent::setGlobalDepth(depth);
}

// The holder's z within its entity, not the value last given to setGlobalDepth(). Without a holder
// it is the largest float, so it compares as greater than any real depth.
float ZQComponentLabel::globalDepth() const {
    return m_holder ? m_holder->getPositionZ() : std::numeric_limits<float>::max();
}

void ZQComponentLabel::setText(const std::string& text) {
    if (m_label) m_label->setString(text);
}
