/*
 * Plays an animation clip on a node, driving skeleton bones or, without a skeleton, nodes found by
 * name. startWithTarget binds the clip's curves to their targets once; step() then moves the fade
 * weight, and update() samples the curves and writes the values. s_running records the current
 * clip of each node, so a newly started clip can find the one before it and cross-fade with it. A
 * replaced clip gives up its entry, fades to zero and reports itself done.
 */
#include "engine/3d/Animate3D.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"

namespace cocos2d {

// Cross-fade length shared by all clips, in the units of step's dt; at zero or below a new clip
// takes over without a fade.
float Animate3D::_transTime = 0.1f;
// Holds no references; fadeOut, stop and the destructor remove entries so that none outlives its
// action.
std::unordered_map<const Node*, Animate3D*> Animate3D::s_running;

namespace animate3d_detail {

// Depth first, the node itself first; nodes are game content, so the walk keeps its own stack.
Node* findNodeByName(Node* root, const std::string& name) {
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->getName() == name) return node;
        const auto& children = node->getChildren();
        // Pushed in reverse so the first child is popped first, and its whole subtree is searched
        // before the next sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace animate3d_detail

Animate3D* Animate3D::create(Animation3D* animation) {
    auto* animate = new Animate3D();
    if (!animate->init(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool Animate3D::init(Animation3D* animation) {
    if (!animation) return false;
    animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
    // Works out the duration again, now from the new clip's length.
    setSpeed(_speed);
    return true;
}

Animate3D::~Animate3D() {
    // Searched by value, so the cleanup does not depend on _target.
    for (auto it = s_running.begin(); it != s_running.end();) {
        if (it->second == this)
            it = s_running.erase(it);
        else
            ++it;
    }
    releaseNodes();
    if (_animation) _animation->release();
}

Animate3D* Animate3D::runningOn(const Node* target) {
    auto it = s_running.find(target);
    return it == s_running.end() ? nullptr : it->second;
}

void Animate3D::setSpeed(float speed) {
    _speed = speed;
    const float clip = _animation ? _animation->getDuration() : 0.0f;
    const float magnitude = std::fabs(speed);
    // A 2 second clip lasts 4 seconds at speed 0.5 or -0.5; the sign matters only in update().
    // Speed 0 gets a huge duration instead of a division by zero, which all but freezes the clip.
    _duration = magnitude > 0.0f ? clip / magnitude : std::numeric_limits<float>::max();
}

void Animate3D::releaseNodes() {
    for (auto& [node, curves] : _nodeCurves) node->release();
    _nodeCurves.clear();
}

void Animate3D::bindTargets() {
    _boneCurves.clear();
    releaseNodes();
    auto* sprite = dynamic_cast<Sprite3D*>(_target);
    Skeleton3D* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    for (const auto& [name, curves] : _animation->getBoneCurves()) {
        // With a skeleton, names that match no bone are dropped and not looked for among the
        // nodes.
        if (skeleton) {
            if (Bone3D* bone = skeleton->getBoneByName(name)) _boneCurves[bone] = &curves;
        } else if (Node* node = animate3d_detail::findNodeByName(_target, name)) {
            // Retained only when newly inserted, to match the single release per entry in
            // releaseNodes(). The curve pointers lead into _animation, which this action retains.
            if (_nodeCurves.emplace(node, &curves).second) node->retain();
        }
    }
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bindTargets();
    _fadedOut = false;
    _fadeElapsed = 0.0f;
    Animate3D* previous = runningOn(target);
    if (previous && previous != this && _transTime > 0.0f) {
        previous->fadeOut();
        _state = State::FadeIn;
        _fadeTime = _transTime;
        _weight = 0.0f;
    } else {
        // Without a fade the older clip ends at once.
        if (previous && previous != this) {
            previous->fadeOut();
            // Set after fadeOut(), which assigns _transTime. With zero, the old clip's next step
            // sets its weight to 0 and marks it faded out.
            previous->_fadeTime = 0.0f;
        }
        _state = State::Running;
        _weight = 1.0f;
    }
    s_running[target] = this;
}

void Animate3D::fadeOut() {
    _state = State::FadeOut;
    _fadeTime = _transTime;
    _fadeElapsed = 0.0f;
    auto it = s_running.find(_target);
    if (it != s_running.end() && it->second == this) s_running.erase(it);
}

void Animate3D::stop() {
    auto it = s_running.find(_target);
    if (it != s_running.end() && it->second == this) s_running.erase(it);
    ActionInterval::stop();
}

void Animate3D::step(float dt) {
    if (_state == State::FadeIn) {
        _fadeElapsed += dt;
        // With a fade time of 0.1, 0.025 elapsed gives a weight of 0.25 here and 0.75 in the
        // fade-out branch.
        _weight = _fadeTime > 0.0f ? std::min(1.0f, _fadeElapsed / _fadeTime) : 1.0f;
        if (_weight >= 1.0f) _state = State::Running;
    } else if (_state == State::FadeOut) {
        _fadeElapsed += dt;
        _weight = _fadeTime > 0.0f ? std::max(0.0f, 1.0f - _fadeElapsed / _fadeTime) : 0.0f;
        if (_weight <= 0.0f) _fadedOut = true;
    }
    // Runs last so that an update made by the base step uses this frame's weight.
    ActionInterval::step(dt);
}

// A faded-out clip ends even if its duration has not run out.
bool Animate3D::isDone() const { return _fadedOut || ActionInterval::isDone(); }

void Animate3D::update(float t) {
    if (!_target || _fadedOut) return;
    // A negative speed plays backwards: t = 0.25 samples the clip at 0.75.
    const float at = _speed < 0.0f ? 1.0f - t : t;
    for (const auto& [bone, curves] : _boneCurves) {
        float translation[3], rotation[4], scale[3];
        // A channel without keys stays null, so no invented value is passed for it. The arrays
        // live for one pass of the loop, so the pointers are good only during the call below.
        const float* tp = nullptr;
        const float* rp = nullptr;
        const float* sp = nullptr;
        if (!curves->translation.empty()) {
            const Vec3 v = Animation3D::sample(curves->translation, at);
            translation[0] = v.x; translation[1] = v.y; translation[2] = v.z;
            tp = translation;
        }
        if (!curves->rotation.empty()) {
            const Quaternion q = Animation3D::sample(curves->rotation, at);
            rotation[0] = q.x; rotation[1] = q.y; rotation[2] = q.z; rotation[3] = q.w;
            rp = rotation;
        }
        if (!curves->scale.empty()) {
            const Vec3 v = Animation3D::sample(curves->scale, at);
            scale[0] = v.x; scale[1] = v.y; scale[2] = v.z;
            sp = scale;
        }
        bone->setAnimationValue(tp, rp, sp, this, _weight);
    }
    // Plain nodes take the clip's values as they are; only bones blend.
    for (const auto& [node, curves] : _nodeCurves) {
        if (!curves->translation.empty()) node->setPosition3D(Animation3D::sample(curves->translation, at));
        if (!curves->rotation.empty()) node->setRotationQuat(Animation3D::sample(curves->rotation, at));
        if (!curves->scale.empty()) {
            const Vec3 s = Animation3D::sample(curves->scale, at);
            node->setScaleX(s.x);
            node->setScaleY(s.y);
            node->setScaleZ(s.z);
        }
    }
}

}  // namespace cocos2d
