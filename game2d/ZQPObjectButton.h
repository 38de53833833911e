#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/2d/MenuItemSprite.h"
#include "engine/math/Vec2.h"
#include "game2d/ZQPScriptHolder.h"

class ZQModelObjectButton;
class ZQModelSound;

namespace cocos2d {
class Sprite;
}

// The runtime button of 2D screens: an engine menu item with a normal, a selected and a
// disabled picture, sitting in a menu of its own in its screen's UI layer. The menu calls
// selected (press), unselected (release) and activate; the screen binds activate to one
// of its operations by the model's "Action" key, or gives the button press and release
// callbacks. Every frame the button follows its model's keyframed position, rotation,
// scale and opacity, presses itself along the "Touch Emulation" curve and fades out for
// good after "Autohide" seconds.
//
// Special models make their own kinds of button: powerup and purchase buttons (which the
// screen binds to its powerup and purchase handlers), link, social-page, consent and switch
// buttons, character-unlock buttons and lock buttons. A script may give the button a click
// handler (its "onClick"), which runs before the bound action.
class ZQPObjectButton : public cocos2d::MenuItemSprite, public ZQPScriptHolder {
public:
    using Callback = std::function<void(ZQPObjectButton*)>;

    // What buttons ask of the screens above them; set by the screens. Empty answers: no
    // game field runs, the active screen takes presses, no selector is shown.
    struct ScreenQueries {
        std::function<bool()> gameFieldRunning;
        // Whether the active screen's buttons are enabled (no screen: true).
        std::function<bool()> screenButtonsEnabled;
        // The page (character position) of the active screen's character selector; -1 when
        // it shows none.
        std::function<int()> selectorPage;
    };
    static void setScreenQueries(ScreenQueries queries);
    static const ScreenQueries& screenQueries();

    // Autoreleased, placed at the model's position; null when the model's interval rule
    // hides the button at this build. `screen` is the screen it is made for (screens sit
    // above the runtime objects, so it is known here only as a node).
    static ZQPObjectButton* create(const std::shared_ptr<ZQModelObjectButton>& model, cocos2d::Node* screen);
    // Autoreleased plain button of the three pictures and no engine callback (selected and
    // disabled may be null). Without a normal picture it stands on a transparent 100 by 100
    // sprite that still takes touches.
    static ZQPObjectButton* createWithSprites(cocos2d::Sprite* normal, cocos2d::Sprite* selected,
                                              cocos2d::Sprite* disabled);
    // A button placed in a 2D world, autoreleased and placed at the model's position: a
    // plain button whatever the model's class, whose pictures are its "Image" tinted for
    // the press and for the disabled state. Every placement of its section has one: the
    // interval rule and "Image Selected" are the screens' own.
    static ZQPObjectButton* createInWorld(const std::shared_ptr<ZQModelObjectButton>& model);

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
    // Run at each activation, before the bound action (a script's "onClick"); replaces an
    // earlier one.
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    // The engine callback run at the end of activate; replaces an earlier one.
    void setTarget(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector) { MenuItem::setTarget(target, selector); }

protected:
    ZQPObjectButton() { createScriptObject(kButton, this); }
    ~ZQPObjectButton() override;

    // The base's press and activation, for kinds that change only part of them.
    void playSound(const std::shared_ptr<ZQModelSound>& sound) const;
    float elapsedTime() const { return m_elapsedTime; }
    int animationId() const { return m_animationId; }

private:
    // The runtime kind a button model of that class makes, not yet initialised.
    static ZQPObjectButton* newButtonOfClass(unsigned modelClassId);
    // The kinds that build their own pictures in setModel; null for other classes.
    static ZQPObjectButton* newSelfPicturingButton(unsigned modelClassId);
    // Initialises the menu item with the pictures; a missing normal picture gets the stand-in.
    void initWithPictures(cocos2d::Sprite* normal, cocos2d::Sprite* selected, cocos2d::Sprite* disabled);
    // Model, place at time 0 and autohide time, as every way of making a button sets them.
    void takeModel(const std::shared_ptr<ZQModelObjectButton>& model);
    void applyModelTransform();

    std::function<void()> m_clickHandler;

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
