#pragma once

#include <functional>
#include <memory>

#include "engine/2d/MenuItemSprite.h"
#include "engine/math/Vec2.h"

class ZQModelObjectButton;

// The runtime button of 2D screens: an engine menu item with a normal, a selected and a
// disabled picture, sitting in a menu of its own in its screen's UI layer. The menu calls
// selected (press), unselected (release) and activate; the screen binds activate to one
// of its operations by the model's "Action" key, or gives the button press and release
// callbacks. Every frame the button follows its model's keyframed position, rotation,
// scale and opacity, presses itself along the "Touch Emulation" curve and fades out for
// good after "Autohide" seconds.
//
// Powerup and purchase models make their own kinds of button, which the screen binds to
// its powerup and purchase handlers. The other special buttons (link, switch, unlock and
// lock buttons) and the script "onClick" property come with the shop's buttons and the
// script host; until then those models make plain buttons.
class ZQPObjectButton : public cocos2d::MenuItemSprite {
public:
    using Callback = std::function<void(ZQPObjectButton*)>;

    // Autoreleased, placed at the model's position; null when the model's interval rule
    // hides the button at this build. `screen` is the screen it is made for (screens sit
    // above the runtime objects, so it is known here only as a node).
    static ZQPObjectButton* create(const std::shared_ptr<ZQModelObjectButton>& model, cocos2d::Node* screen);

    virtual void setModel(const std::shared_ptr<ZQModelObjectButton>& model);
    virtual void resetTime() { m_elapsedTime = 0.0f; }
    virtual void setAutohideTime(float seconds) { m_autohideTime = seconds; }
    virtual void setAnimationId(int animationId) { m_animationId = animationId; }

    std::shared_ptr<ZQModelObjectButton> buttonModel() const { return m_model; }

    // The menu's entry points; a press and a release only while the button is enabled.
    void selected() override;
    void unselected() override;
    void activate() override;
    // Asks for a visibility; the next update applies it (the model's "Hidden" wins).
    void setVisible(bool visible) override { m_visibilityRequested = visible; }
    void update(float dt) override;

    // Called with the button after every press and release (the input controller's
    // action press and release); a later call replaces earlier callbacks.
    void setInputControllerCallbacks(Callback press, Callback release);
    // The engine callback run at the end of activate; replaces an earlier one.
    void setTarget(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector) { MenuItem::setTarget(target, selector); }

protected:
    ZQPObjectButton() = default;
    ~ZQPObjectButton() override;

private:
    // The runtime kind a button model of that class makes, not yet initialised.
    static ZQPObjectButton* newButtonOfClass(unsigned modelClassId);
    void applyModelTransform();

    Callback m_pressCallback;
    Callback m_releaseCallback;
    float m_autohideTime = 0.0f;
    float m_elapsedTime = 0.0f;
    bool m_fadedOut = false;
    int m_animationId = 0;
    std::shared_ptr<ZQModelObjectButton> m_model;
    bool m_lastTouchEmulation = false;
    bool m_visibilityRequested = true;
    cocos2d::Vec2 m_lastPosition;
    float m_lastRotation = 0.0f;
    bool m_rotationApplied = false;
    cocos2d::Vec2 m_lastScale;
    cocos2d::Action* m_fadeAction = nullptr;
    // False for a button without pictures, whose stand-in sprite stays transparent.
    bool m_hasPictures = true;
};
