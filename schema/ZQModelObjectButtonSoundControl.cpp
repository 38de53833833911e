#include "schema/ZQModelObjectButtonSoundControl.h"

#include "model/ZQAttributeSprite.h"

namespace {

constexpr const char* kSoundOnName = "Sound is ON";
constexpr const char* kSoundOffName = "Sound is OFF";

}  // namespace

ZQModelObjectButtonSoundControl::ZQModelObjectButtonSoundControl(const std::string& name)
    : ZQModelObjectButton(name) {
    m_image->setName(kSoundOnName, true);
    m_imageSelected->setName(kSoundOffName, true);
}

ZQModelObjectButtonSoundControl::ZQModelObjectButtonSoundControl(const ZQModelObjectButtonSoundControl& source)
    : ZQModelObjectButton(source) {
    m_image = spriteAttribute(kSoundOnName);
    m_imageSelected = spriteAttribute(kSoundOffName);
}
