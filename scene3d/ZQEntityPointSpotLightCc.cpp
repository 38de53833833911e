/*
 * Builds a point or spot light entity around a child light node and keeps that node in step with
 * the model. create() picks the kind; the constructor makes the light, fills it through
 * copyModel() and creates the script object of the matching class. Later, attributeChanged()
 * repeats the copy when a relevant attribute changes, while update() refreshes only the light's
 * visibility.
 */
#include "scene3d/ZQEntityPointSpotLightCc.h"

#include <new>

#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQEntityLightCc.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelEntitySpotLight.h"

ZQEntityLocalLightCc* ZQEntityLocalLightCc::create(const std::shared_ptr<ZQModelEntity>& model,
                                                   ZQScreenScene3D* scene) {
    const bool point = static_cast<bool>(ZQModelEntityPointLight::castFrom(model));
    const bool spot = static_cast<bool>(ZQModelEntitySpotLight::castFrom(model));
    if (!point && !spot) return nullptr;
    auto* entity = new (std::nothrow) ZQEntityLocalLightCc(model, scene, spot);
    if (!entity) return nullptr;
    entity->autorelease();
    return entity;
}

ZQEntityLocalLightCc::ZQEntityLocalLightCc(const std::shared_ptr<ZQModelEntity>& model, ZQScreenScene3D* scene,
                                           bool spot)
    : ZQEntityCc(model, scene), m_spot(spot) {
    m_light = ZQEntityLightCc::create(spot ? kLightSpot : kLightPoint);
    copyModel();
    if (spot) m_light->localDirection = cocos2d::Vec3(0.0f, 0.0f, -1.0f);
    m_light->update(0.0f);
    addChild(m_light);
    createJsObject(spot ? ZQJsClassId::kSpotLight : ZQJsClassId::kPointLight, static_cast<ZQEntityCc*>(this));
}

// The static casts check nothing at run time, so m_spot must agree with the model's real type;
// create() settles that before construction.
void ZQEntityLocalLightCc::copyModel() {
    const auto light = std::static_pointer_cast<ZQBaseModelEntityLight>(model());
    const cocos2d::Color4F& c = light->color();
    // Dividing by 255 turns a channel of 255 into 1.0 and one of 51 into 0.2.
    m_light->color = cocos2d::Vec3(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    m_light->intensity = light->intensity();
    if (m_spot) {
        const auto spot = std::static_pointer_cast<ZQModelEntitySpotLight>(model());
        m_light->range = spot->range();
        m_light->cutOffAngle = spot->cutOffAngle();
    } else {
        m_light->range = std::static_pointer_cast<ZQModelEntityPointLight>(model())->range();
    }
}

void ZQEntityLocalLightCc::activate() { m_light->scheduleUpdate(); }

void ZQEntityLocalLightCc::update(float dt) {
    ZQEntityCc::update(dt);
    bool shown = true;
    // The walk ends at the first hidden node, so one hidden ancestor is enough to switch the light
    // off.
    for (const cocos2d::Node* node = this; node && shown; node = node->getParent()) shown = node->isVisible();
    m_light->setVisible(shown);
}

void ZQEntityLocalLightCc::attributeChanged(ZQBaseAttribute* attribute, int kind) {
    // A null attribute copies nothing but still reaches the base class.
    if (attribute) {
        const std::string& name = attribute->name();
        if (name == "Color" || name == "Intensity" || name == "Range" || (m_spot && name == "Cut Off Angle"))
            copyModel();
    }
    ZQEntityCc::attributeChanged(attribute, kind);
}
