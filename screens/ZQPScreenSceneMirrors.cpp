// Drawing the field with its mirrors: once for the screen, then once more into each
// mirror's reflection, without the overlay screen.
#include <algorithm>

#include "game2d/ZQPObjectAssetMirror.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"

void ZQPScreenScene::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    ZQPScreen::visit(renderer, parentTransform, parentFlags);
    // A copy: nothing may change the list while the field draws, but a mirror list that
    // changed would otherwise be walked while it moves.
    const std::vector<ZQPObjectAssetMirror*> mirrors = m_mirrors;
    for (ZQPObjectAssetMirror* mirror : mirrors) {
        const bool overlayShown = m_overlayScreen && m_overlayScreen->isVisible();
        if (m_overlayScreen) m_overlayScreen->setVisible(false);
        mirror->beginCapture();
        cocos2d::Node::visit(renderer, parentTransform, parentFlags);
        mirror->endCapture();
        if (m_overlayScreen) m_overlayScreen->setVisible(overlayShown);
    }
}

void ZQPScreenScene::removeMirror(ZQPObject* mirror) {
    if (!mirror || mirror->objectKind() != kZQPObjectMirror) return;
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}
