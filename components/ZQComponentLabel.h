#pragma once

#include "scene3d/ZQComponent.h"

class ZQSprite3D;

namespace cocos2d {
class LabelBMFont;
}

// A bitmap-font text on a placed 3D asset: the font model named by "Font" makes the label,
// which hangs under an empty 3D sprite (the holder) placed in the entity by "Position"
// (x 50), "Rotation" and "Scale", coloured by "Color" and aligned by "Alignment". The
// holder is shown while enabled ("Enabled" input) and leaves the entity with the
// component. Without a font, or outside an entity, nothing is built and signals are
// ignored. Scripts see it as "ComponentLabel".
class ZQComponentLabel : public ZQComponent {
public:
    ZQComponentLabel();
    ~ZQComponentLabel() override;

    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void attach(ZQCompound* compound) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    // Nothing without a label.
    void setText(const std::string& text);

    cocos2d::LabelBMFont* label() const { return m_label; }
    ZQSprite3D* holder() const { return m_holder; }

private:
    void build();

    cocos2d::LabelBMFont* m_label = nullptr;  // a child of the holder
    ZQSprite3D* m_holder = nullptr;           // retained; a child of the entity
};
