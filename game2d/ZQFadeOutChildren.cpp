/*
 * Starts a separate fade on each direct child; all last equally long, so the returned action
 * stands for the whole group.
 */
#include "game2d/ZQFadeOutChildren.h"

#include "engine/actions/FadeOut.h"
#include "engine/actions/Repeat.h"

namespace {
constexpr float kAutohideFadeSeconds = 2.0f;
}  // namespace

cocos2d::Action* zqFadeOutChildren(cocos2d::Node* node) {
    cocos2d::Action* last = nullptr;
    for (cocos2d::Node* child : node->getChildren())
        last = child->runAction(cocos2d::Repeat::create(cocos2d::FadeOut::create(kAutohideFadeSeconds), 1));
    return last;
}

