#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectImage.h"

class ZQAttribute;
class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeKey;
class ZQAttributeSound;
class ZQAttributeSprite;
class ZQAttributeStringList;
class ZQModelSound;

// An on-screen button: an image object with a pressed picture, an action key that the
// screens bind ("kPauseButton", "kBackButton", ... "kInputControllerActionButton"), sounds,
// a keyboard key, a press emulated by an animation curve, and a port named after the model
// whose one link says where the button leads. Every special button derives from it.
//
// The interval rule shows a button at only some of its appearances: with "Interval" n
// (whole part) above 0, it shows at its first n builds after loading, or, with "Hide For
// Interval", from build n + 1 on; a press hides it until its next build. The countdown
// lives in the model, so every screen showing the same button shares it.
class ZQBaseModelObjectButton : public ZQModelObjectImage {
public:
    explicit ZQBaseModelObjectButton(const std::string& name);
    // The copy keeps "Hide For Interval" and starts its countdown afresh.
    ZQBaseModelObjectButton(const ZQBaseModelObjectButton& source);

    std::shared_ptr<ZQModelSpriteContainer> imageSelected() const;
    const std::string& action() const;
    float interval() const;
    std::shared_ptr<ZQModelSound> clickSound() const;
    std::shared_ptr<ZQModelSound> releaseSound() const;
    bool blockTouch() const;
    // A key code in the Qt numbering; -1 binds no key.
    int keyboardKey() const;
    ZQAttribute* port() const { return m_port; }

    // Called once loading has finished: the countdown starts at "Interval" (whole part).
    void resetIntervalCountdown();
    // Called before each build of the button.
    void countDownInterval();
    // Called when the button is activated while it has an interval.
    void markIntervalPressed();
    bool isShownForInterval() const;

    // Whether "Touch Emulation" plus its curve's value for the animation id at `time` is
    // at least 0.5: the runtime presses the button while it is.
    bool isTouchEmulatedAt(float time, int animationId) const;

    // Reading the attributes also gives the port the model's name.
    void unpackAttributes(ZQPackContext& context) override;

protected:
    // Special buttons that rename these keep reaching them through these members.
    ZQAttributeSprite* m_imageSelected = nullptr;
    ZQAttributeStringList* m_action = nullptr;

private:
    static const ZQAttributeTable& attributeTable();
    int intervalCount() const;

    ZQAttributeFloat* m_interval = nullptr;
    ZQAttributeBool* m_hideForInterval = nullptr;
    ZQAttributeSound* m_clickSound = nullptr;
    ZQAttributeSound* m_releaseSound = nullptr;
    ZQAttributeBool* m_blockTouch = nullptr;
    ZQAttributeKey* m_keyboardKey = nullptr;
    ZQAttributeFloat* m_touchEmulation = nullptr;
    ZQAttribute* m_port = nullptr;
    int m_intervalCountdown = 0;
    bool m_pressedInInterval = false;
};

class ZQModelObjectButton : public ZQBaseModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButton, ZQBaseModelObjectButton)

public:
    explicit ZQModelObjectButton(const std::string& name) : ZQBaseModelObjectButton(name) {}
    ZQModelObjectButton(const ZQModelObjectButton& source) = default;
    static std::shared_ptr<ZQModelObjectButton> create(const std::string& name = "Navigation Button") {
        return zqMakeModel<ZQModelObjectButton>(name);
    }
};
