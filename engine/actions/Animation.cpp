/*
 * Takes one reference per entry, so a frame may appear several times, and gives each back in the
 * destructor; null frames are ignored.
 */
#include "engine/actions/Animation.h"

#include "engine/2d/SpriteFrame.h"

namespace cocos2d {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : _frames) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    _frames.push_back(frame);
}

}  // namespace cocos2d
