#pragma once

#include <memory>
#include <string>

#include "game2d/ZQPObject.h"

class ZQModelObjectLabel;

// The text of a screen: a bitmap-font label (tag 123) in the label model's font showing
// its fixed text, a live score, or the loading counter, with the model's keyframed
// position, rotation, scale and opacity and an optional fade after "Autohide" seconds.
class ZQPObjectText : public ZQPObject {
public:
    static constexpr int kLabelTag = 123;

    // Autoreleased; null without a model. Without a usable font the text has no label.
    static ZQPObjectText* create(const std::shared_ptr<ZQModelObjectLabel>& model);

    std::shared_ptr<ZQModelObjectLabel> labelModel() const;
    // Nothing without a label.
    void setText(const std::string& text);
    // The text the label shows now.
    std::string text() const;

    void setAnimationId(int animationId) override { m_animationId = animationId; }
    void restart() override { m_elapsed = 0.0f; }
    void resetAnimationTimer() override { m_elapsed = 0.0f; }
    void update(float dt) override;

private:
    explicit ZQPObjectText(const std::shared_ptr<ZQModelObjectLabel>& model);

    float m_elapsed = 0.0f;
    bool m_autoHidden = false;
    int m_animationId = 0;
};
