// When a screen takes presses: from its first drawing until it starts leaving, and only
// presses made once it was on the window. Quick clicks then act once, on the screen they
// were aimed at: a second click made before the next screen was shown neither repeats the
// first one's action on the screen that is going nor acts on the one that is coming.
#include "engine/2d/Menu.h"
#include "engine/base/InputFrames.h"
#include "screens/ZQPScreen.h"

namespace {

// Every menu below the node, the screens laid over it excepted (they keep their own state).
template <class Fn>
void forEachOwnMenu(cocos2d::Node* node, Fn&& fn) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (dynamic_cast<ZQPScreen*>(child)) continue;
        if (auto* menu = dynamic_cast<cocos2d::Menu*>(child)) fn(menu);
        forEachOwnMenu(child, fn);
    }
}

}  // namespace

void ZQPScreen::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    if (!m_drawn && isVisible()) {
        m_drawn = true;
        // This frame reaches the window once it is drawn.
        m_firstFrameShown = cocos2d::InputFrames::framesShown() + 1;
        cocos2d::InputFrames::targetFirstShownBy(m_firstFrameShown);
        applyPressState();
    }
    Layer::visit(renderer, parentTransform, parentFlags);
}

void ZQPScreen::startLeaving() {
    if (m_leaving) return;
    m_leaving = true;
    applyPressState();
    for (cocos2d::Node* parent : {static_cast<cocos2d::Node*>(this), m_uiLayer})
        for (cocos2d::Node* child : parent->getChildren())
            if (auto* overlay = dynamic_cast<ZQPScreen*>(child)) overlay->startLeaving();
}

bool ZQPScreen::takesCurrentPress() const {
    return takesPresses() && cocos2d::InputFrames::currentPressSaw(m_firstFrameShown);
}

void ZQPScreen::applyPressState() {
    const bool takes = takesPresses();
    const uint64_t firstFrame = m_firstFrameShown;
    forEachOwnMenu(this, [takes, firstFrame](cocos2d::Menu* menu) {
        menu->setEnabled(takes);
        menu->setFirstFrameTouched(firstFrame);
    });
}
