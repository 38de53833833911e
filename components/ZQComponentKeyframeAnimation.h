#pragma once

#include <memory>
#include <vector>

#include "scene3d/ZQComponent.h"

class ZQComponentSubScene;
class ZQModelKeyframeAnimation;

namespace cocos2d {
class Action;
}

// Plays its clip on the sub-scenes of its entity that are wired to it ("Self" to their
// "Animation"): on "Play" (and at start when "Play" is set and not driven), stopped by
// "Stop". "End" goes out once the clip has "Transition Time" left (a looped clip: when it
// ends after a newer clip faded it out) or is stopped. Scripts see it as "Keyframe Animation".
class ZQComponentKeyframeAnimation : public ZQComponent {
public:
    ZQComponentKeyframeAnimation();
    ~ZQComponentKeyframeAnimation() override;

    void update(float dt) override;
    void start() override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    void play();
    void stop();
    cocos2d::Action* action() const { return m_action; }

private:
    std::vector<ZQComponentSubScene*> wiredSubScenes() const;
    std::shared_ptr<ZQModelKeyframeAnimation> clip() const;
    void releaseAction();
    void signalEnd();

    cocos2d::Action* m_action = nullptr;
    bool m_ended = false;
};
