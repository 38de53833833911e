#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQModelEntityLabel;
class ZQModelObjectLabel;

namespace cocos2d {
class LabelBMFont;
}

// A text in a 3D scene: the label node its entity's label model builds (a score, the loading
// counter or a fixed text), hung under an empty 3D sprite that carries the entity's camera
// mask. Score and counter texts are rebuilt every step; after "Autohide" seconds of being
// shown the text fades out for good.
class ZQEntityLabelCc : public ZQEntityCc {
public:
    static ZQEntityLabelCc* create(const std::shared_ptr<ZQModelEntityLabel>& model, ZQScreenScene3D* scene);

    void update(float dt) override;

    cocos2d::LabelBMFont* labelNode() const { return m_labelNode; }
    bool isFaded() const { return m_faded; }

private:
    ZQEntityLabelCc(const std::shared_ptr<ZQModelEntityLabel>& model, ZQScreenScene3D* scene);

    std::shared_ptr<ZQModelObjectLabel> m_labelModel;
    cocos2d::LabelBMFont* m_labelNode = nullptr;  // a child of the holder
    bool m_faded = false;
    float m_elapsed = 0.0f;
};
