#pragma once

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelComponent.h"
#include "schema/ZQModelFont.h"

// A 3D text label on an entity: its text, its font (a font model's id as decimal text),
// colour, alignment ("kCCTextAlignmentLeft", "kCCTextAlignmentCenter",
// "kCCTextAlignmentRight") and placement; shown while "Enabled".
class ZQModelComponentLabel : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentLabel, ZQModelComponent)

public:
    explicit ZQModelComponentLabel(const std::string& name);
    ZQModelComponentLabel(const ZQModelComponentLabel& source);
    static std::shared_ptr<ZQModelComponentLabel> create(const std::string& name = "Label") {
        return zqMakeModel<ZQModelComponentLabel>(name);
    }

    std::string alignment() const { return m_alignment->value(); }
    const cocos2d::Color4F& color() const { return m_color->value(); }
    // The font model whose id "Font" holds (read as a decimal number), when that id names
    // exactly a font; else empty.
    std::shared_ptr<ZQModelFont> font() const;
    const std::string& text() const { return m_text->value(); }
    cocos2d::Vec3 position() const { return m_position->value(); }
    cocos2d::Vec3 rotation() const { return m_rotation->value(); }
    cocos2d::Vec3 scale() const { return m_scale->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeVector3D* m_rotation = nullptr;
    ZQAttributeVector3D* m_scale = nullptr;
    ZQAttributeColor* m_color = nullptr;
    ZQAttributeStringList* m_alignment = nullptr;
    ZQAttributeString* m_text = nullptr;
    ZQAttributeStringList* m_font = nullptr;
};
