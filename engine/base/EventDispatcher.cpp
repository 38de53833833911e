/*
 * Keeps the registered listeners and delivers each event to those of the matching type, in
 * priority order. A dispatch works on a retained, sorted snapshot, while callbacks may freely add
 * or remove listeners: additions wait in _pending and removals only clear a flag. When the
 * outermost dispatch ends, collectGarbage merges the additions and releases the removed ones.
 * Touches have their own path, in which a listener that claims a touch at its beginning receives
 * the rest of it.
 */
#include "engine/base/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"

namespace cocos2d {

namespace {

// Position of each node in the running scene's drawing order.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Sorting first lets the loop below stop at the first child that is not negative. Children
    // below zero are numbered before their parent and the others after it: with children at -1 and
    // 0, the first gets 0, the parent 1 and the second 2.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawingOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order);
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addListener(EventListener* listener) {
    // This reference is held until collectGarbage drops the listener. During a dispatch the
    // listener goes to _pending, so it first hears the next event.
    listener->retain();
    listener->_registered = true;
    (_dispatching > 0 ? _pending : _listeners).push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A listener on a node that is not running yet stays silent until
    // resumeEventListenersForTarget is called for that node.
    listener->_paused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->_registered) return;
    // Only marks the listener; the entry and its reference stay until collectGarbage, so callers
    // can unregister while walking the lists. The claims go too, or a listener registered again
    // could still answer for an old touch.
    listener->_registered = false;
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->_claimedTouches.clear();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    unregister(listener);
    collectGarbage();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    for (auto* list : {&_listeners, &_pending})
        for (EventListener* l : *list)
            if (l->_node == target) unregister(l);
    if (recursive)
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
    collectGarbage();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (auto* list : {&_listeners, &_pending})
        for (EventListener* l : *list)
            if (l->_type == type) unregister(l);
    collectGarbage();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&_listeners, &_pending})
        for (EventListener* l : *list) unregister(l);
    collectGarbage();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    for (auto* list : {&_listeners, &_pending})
        for (EventListener* l : *list)
            if (l->_node == target) l->_paused = true;
    if (recursive)
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    for (auto* list : {&_listeners, &_pending})
        for (EventListener* l : *list)
            if (l->_node == target) l->_paused = false;
    if (recursive)
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
}

void EventDispatcher::collectGarbage() {
    // In a nested dispatch an outer one is still running, so the cleanup is left to the outermost.
    if (_dispatching > 0) return;
    for (EventListener* l : _pending) _listeners.push_back(l);
    _pending.clear();
    std::vector<EventListener*> dropped;
    // The stable partition keeps registration order, which decides between listeners of equal
    // priority.
    auto keep = std::stable_partition(_listeners.begin(), _listeners.end(),
                                      [](const EventListener* l) { return l->_registered; });
    dropped.assign(keep, _listeners.end());
    _listeners.erase(keep, _listeners.end());
    // Released only after leaving _listeners, since a release may destroy the listener and run
    // code that comes back to the dispatcher.
    for (EventListener* l : dropped) l->release();
}

bool EventDispatcher::isLive(const EventListener* listener) const {
    return listener->_registered && listener->_enabled && !listener->_paused;
}

EventListener::Type EventDispatcher::listenerTypeFor(const Event* event) {
    switch (event->getType()) {
        case Event::Type::TOUCH: return EventListener::Type::TOUCH_ONE_BY_ONE;
        case Event::Type::KEYBOARD: return EventListener::Type::KEYBOARD;
        case Event::Type::ACCELERATION: return EventListener::Type::ACCELERATION;
        case Event::Type::MOUSE: return EventListener::Type::MOUSE;
    }
    return EventListener::Type::UNKNOWN;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    // Negative fixed priorities come first, then node listeners, then fixed priorities from zero
    // up: -1, any node, 0, 5.
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : _listeners) {
        if (l->_type != type || !isLive(l)) continue;
        if (l->_node) {
            graph.push_back(l);
        } else {
            (l->_fixedPriority < 0 ? before : after).push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->_fixedPriority < b->_fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        std::unordered_map<const Node*, size_t> order;
        if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawingOrder(scene, order);
        // Only nodes in the running scene take part.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&order](const EventListener* l) { return order.count(l->_node) == 0; }),
                    graph.end());
        std::stable_sort(graph.begin(), graph.end(), [&order](const EventListener* a, const EventListener* b) {
            float za = a->_node->getGlobalZOrder(), zb = b->_node->getGlobalZOrder();
            // Higher global Z hears first; on a tie the node drawn later does, so what lies on top
            // gets the event before what it covers.
            if (za != zb) return za > zb;
            return order[a->_node] > order[b->_node];
        });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    // Keeps every listener in the snapshot alive until dispatchEvent releases it, even if a
    // callback removes it.
    for (EventListener* l : all) l->retain();
    return all;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    // Raised before the snapshot is taken and lowered after its references are released, so the
    // lists are not compacted in between.
    ++_dispatching;
    std::vector<EventListener*> listeners = orderedListeners(listenerTypeFor(event));
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event), listeners);
    } else {
        for (EventListener* l : listeners) {
            // Checked again because an earlier callback may have removed, disabled or paused this
            // listener since the snapshot.
            if (!isLive(l)) continue;
            event->setCurrentTarget(l->_node);
            l->onEvent(event);
            if (event->isStopped()) break;
        }
    }
    for (EventListener* l : listeners) l->release();
    --_dispatching;
    collectGarbage();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners) {
    using Code = EventTouch::EventCode;
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : listeners) {
            // The cast relies on listenerTypeFor having chosen only TOUCH_ONE_BY_ONE listeners for
            // touch events.
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!isLive(l)) continue;
            event->setCurrentTarget(l->_node);
            bool claimed = false;
            if (event->getEventCode() == Code::BEGAN) {
                claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
                // The callback may have removed its own listener; a claim stored then would
                // outlive the clearing done in unregister.
                if (claimed && l->_registered) l->_claimedTouches.push_back(touch);
            } else {
                auto& claims = l->_claimedTouches;
                auto it = std::find(claims.begin(), claims.end(), touch);
                // Moves, ends and cancels reach only listeners that claimed this touch when it
                // began.
                if (it == claims.end()) continue;
                claimed = true;
                if (event->getEventCode() == Code::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                } else {
                    // Erased before the callback, which may remove the listener and so clear the
                    // claims, leaving the iterator invalid.
                    claims.erase(it);
                    auto& callback = event->getEventCode() == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (callback) callback(touch, event);
                }
            }
            // Stopping the event also ends delivery of its remaining touches, while swallowing
            // hides just this touch from later listeners. A swallowing listener has to claim the
            // touch; otherwise it passes on.
            if (event->isStopped()) return;
            if (claimed && l->_swallowTouches) break;
        }
    }
}

}  // namespace cocos2d
