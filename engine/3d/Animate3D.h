#pragma once

#include <unordered_map>

#include "engine/3d/Animation3D.h"
#include "engine/actions/ActionInterval.h"

namespace cocos2d {

class Bone3D;
class Node;
class Sprite3D;

// Plays a 3D clip on a sprite: the bones of its skeleton by name, or, without a skeleton,
// the sprite itself or its descendants by name. A clip started on a sprite that already
// plays one fades in while the older clip fades out, both over the process-wide transition
// time; a clip that has faded out is done. The speed scales the clip's time (negative plays
// it backwards, 0 holds its first frame).
class Animate3D : public ActionInterval {
public:
    enum class State { Running, FadeIn, FadeOut };

    // Seconds of a cross-fade between two clips on one sprite; shared by every animate action.
    static float _transTime;
    static float getTransitionTime() { return _transTime; }
    static void setTransitionTime(float seconds) { if (seconds >= 0.0f) _transTime = seconds; }

    static Animate3D* create(Animation3D* animation);
    ~Animate3D() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed);
    float getWeight() const { return _weight; }
    State getState() const { return _state; }
    Animation3D* getAnimation() const { return _animation; }
    // The clip that fades in or plays on a sprite at present, if any.
    static Animate3D* runningOn(const Node* target);

protected:
    Animate3D() = default;
    bool init(Animation3D* animation);

private:
    void fadeOut();
    void bindTargets();
    void releaseNodes();

    Animation3D* _animation = nullptr;
    float _speed = 1.0f;
    float _weight = 1.0f;
    float _fadeTime = 0.0f;       // the transition time this fade started with
    float _fadeElapsed = 0.0f;
    bool _fadedOut = false;
    State _state = State::Running;
    std::unordered_map<Bone3D*, const Animation3D::Curves*> _boneCurves;
    std::unordered_map<Node*, const Animation3D::Curves*> _nodeCurves;  // retained nodes

    static std::unordered_map<const Node*, Animate3D*> s_running;
};

}  // namespace cocos2d
