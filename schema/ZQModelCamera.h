#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelEntity.h"

// The camera of a 3D scene: its projection ("kPerspective", "kOrthogonal", "kCustom"),
// lens and clipping values, and how it follows. "Position Follow" and "Rotation Follow"
// hold a follow number as text: "0" none, "-1" the level path, "-2" the character
// (position) or the level path horizontally (rotation), "-3" the character (rotation).
class ZQModelCamera : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelCamera, ZQModelEntity)

public:
    explicit ZQModelCamera(const std::string& name);
    ZQModelCamera(const ZQModelCamera& source);
    static std::shared_ptr<ZQModelCamera> create(const std::string& name = "") {
        return zqMakeModel<ZQModelCamera>(name);
    }

    std::string projection() const { return m_projection->value(); }
    std::string positionFollow() const { return m_positionFollow->value(); }
    std::string rotationFollow() const { return m_rotationFollow->value(); }
    float rotationAdvance() const { return m_rotationAdvance->value(); }
    float leaningFactor() const { return m_leaningFactor->value(); }
    cocos2d::Vec3 followForce() const { return m_followForce->value(); }
    // In scene units: the stored values are in units of 50.
    cocos2d::Vec3 followThreshold() const { return m_followThreshold->value() * 50.0f; }
    cocos2d::Vec3 followOffset() const { return m_followOffset->value() * 50.0f; }
    float fieldOfView() const { return m_fieldOfView->value(); }
    float orthographicScale() const { return m_orthographicScale->value(); }
    float renderDistance() const { return m_renderDistance->value(); }
    float nearRenderDistance() const { return m_nearRenderDistance->value(); }

    void setProjection(const std::string& projection) { m_projection->setValue(projection); }
    void setOrthographicScale(float scale) { m_orthographicScale->setValue(scale); }

    // Older data name the follow modes ("kNone", "kPath", ...); they become the numbers.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_projection = nullptr;
    ZQAttributeStringList* m_positionFollow = nullptr;
    ZQAttributeStringList* m_rotationFollow = nullptr;
    ZQAttributeFloat* m_rotationAdvance = nullptr;
    ZQAttributeFloat* m_leaningFactor = nullptr;
    ZQAttributeVector3D* m_followForce = nullptr;
    ZQAttributeVector3D* m_followThreshold = nullptr;
    ZQAttributeVector3D* m_followOffset = nullptr;
    ZQAttributeFloat* m_fieldOfView = nullptr;
    ZQAttributeFloat* m_orthographicScale = nullptr;
    ZQAttributeFloat* m_renderDistance = nullptr;
    ZQAttributeFloat* m_nearRenderDistance = nullptr;
};
