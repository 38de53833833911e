/*
 * Starts a clip on the wired sub-scenes, keeps hold of the action that plays it and watches that
 * action in update() to send "End" at the right time. m_action is the shared state: while it is
 * null, update() does nothing and stop() sends no signal. m_ended records that "End" has already
 * gone out for the running action, so that its real finish stays silent.
 */
#include "components/ZQComponentKeyframeAnimation.h"

#include "components/ZQComponentSubScene.h"
#include "components/ZQComponentValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQAnimate3D.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQModelComponentSubScene.h"

ZQComponentKeyframeAnimation::ZQComponentKeyframeAnimation() {
    createJsObject(ZQJsClassId::kKeyframeAnimation, this);
}

ZQComponentKeyframeAnimation::~ZQComponentKeyframeAnimation() { releaseAction(); }

// Gives back the reference taken in play(); harmless when no action is held.
void ZQComponentKeyframeAnimation::releaseAction() {
    if (m_action) m_action->release();
    m_action = nullptr;
}

std::shared_ptr<ZQModelKeyframeAnimation> ZQComponentKeyframeAnimation::clip() const {
    const auto* animation = dynamic_cast<const ZQAttributeKeyframeAnimation*>(attribute("Animation"));
    return animation ? animation->value() : nullptr;
}

// Looks the sub-scenes up anew on each call. A connection counts only if it leads to the
// "Animation" port of a sub-scene model, and the component for that model is then sought in this
// component's own compound.
std::vector<ZQComponentSubScene*> ZQComponentKeyframeAnimation::wiredSubScenes() const {
    std::vector<ZQComponentSubScene*> subScenes;
    for (const Connection& connection : connectedComponents("Self")) {
        const ZQModel* model = connection.second->model();
        if (!model || model->classId() != ZQModelComponentSubScene::staticClassId()) continue;
        if (connection.second->name() != "Animation") continue;
        if (auto* subScene = dynamic_cast<ZQComponentSubScene*>(compound()->componentByModel(model)))
            subScenes.push_back(subScene);
    }
    return subScenes;
}

void ZQComponentKeyframeAnimation::start() {
    const ZQBaseAttribute* playPort = attribute("Play");
    // A "Play" port with links waits for its signal instead, even if its stored value is true.
    if (zqComponentValue<ZQAttributeBool>(*this, "Play", false) && playPort && playPort->links().empty()) play();
}

void ZQComponentKeyframeAnimation::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (isAttributeNamed(port, "Play")) {
        if (value) play();
    } else if (isAttributeNamed(port, "Stop")) {
        stop();
    }
}

void ZQComponentKeyframeAnimation::play() {
    const auto model = clip();
    const bool looped = zqComponentValue<ZQAttributeBool>(*this, "Looped", false);
    for (ZQComponentSubScene* subScene : wiredSubScenes()) {
        // One action is held at a time, so with several sub-scenes the last one in the list
        // decides when "End" is sent, though the clip is started on all of them.
        releaseAction();
        m_action = subScene->playAnimation(model, looped);
        m_ended = false;
        if (!m_action) continue;
        // Our own reference keeps the action readable in update() after the engine has dropped it.
        m_action->retain();
        subScene->setAnimationSpeed(model, zqComponentValue<ZQAttributeFloat>(*this, "Speed", 1.0f));
        subScene->setAnimationTransitionTime(model, zqComponentValue<ZQAttributeFloat>(*this, "Transition Time", 0.0f));
    }
}

void ZQComponentKeyframeAnimation::stop() {
    const auto model = clip();
    for (ZQComponentSubScene* subScene : wiredSubScenes()) subScene->stopAnimation(model);
    if (!m_action) return;
    // Released before the signal, so that if "End" leads back to play(), the new action is not the
    // one let go.
    releaseAction();
    m_ended = false;
    signalEnd();
}

void ZQComponentKeyframeAnimation::signalEnd() {
    if (compound()) compound()->routeSignalBool(this, attribute("End"), true);
}

void ZQComponentKeyframeAnimation::update(float) {
    if (!m_action) return;
    // An action that was stopped from elsewhere has lost its target without being done; both cases
    // count as the end.
    if (m_action->isDone() || !m_action->getTarget()) {
        releaseAction();
        if (!m_ended) signalEnd();
        return;
    }
    if (m_ended) return;
    const auto* timed = dynamic_cast<const cocos2d::ActionInterval*>(m_action);
    const float duration = timed ? timed->getDuration() : 0.0f;
    const float elapsed = timed ? timed->getElapsed() : 0.0f;
    // With a duration of 2 s and "Transition Time" 0.5, "End" goes out once 1.5 s have elapsed,
    // leaving the next clip time to fade in. An action without a duration skips this and ends
    // through the check above.
    if (duration > 0.0f && zqComponentValue<ZQAttributeFloat>(*this, "Transition Time", 0.0f) >= duration - elapsed) {
        m_ended = true;
        signalEnd();
    }
}
