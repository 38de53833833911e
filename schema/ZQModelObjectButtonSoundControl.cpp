/*
 * Gives the plain button's two pictures names that tell the sound state, and adds no attributes of
 * its own.
 */
#include "schema/ZQModelObjectButtonSoundControl.h"

#include "schema/ZQAttributeSprite.h"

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
    // Both members are found again by the new names, which the copied attributes carry.
    m_image = exactAttribute<ZQAttributeSprite>(kSoundOnName);
    m_imageSelected = exactAttribute<ZQAttributeSprite>(kSoundOffName);
}
