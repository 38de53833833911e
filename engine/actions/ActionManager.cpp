/*
 * Maps each target to its list of running actions and steps them in the order the targets got
 * their first one. Removal has two stages: removeAt() stops an action and leaves a null slot, and
 * purge() later closes the gaps, drops empty elements and releases their targets. While update()
 * runs, purge() does nothing, so actions can come and go from inside a step without moving what
 * the loops index.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/actions/Action.h"

namespace cocos2d {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _elements.find(target);
    return it == _elements.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Retained before removeAction(), which would otherwise free an action held by the manager
    // alone. This reference then belongs to the slot, and removeAt() releases it.
    action->retain();
    // Held across the removal below, which may drop the manager's own reference.
    target->retain();
    removeAction(action);
    Element* element = find(target);
    if (!element) {
        // `paused` counts only here: a target that already has an element keeps its present state.
        auto owned = std::make_unique<Element>(Element{target, {}, paused});
        element = owned.get();
        // The element's own reference to its target, given back by purge().
        target->retain();
        _elements.emplace(target, std::move(owned));
        _order.push_back(target);
    }
    element->actions.push_back(action);
    action->startWithTarget(target);
    target->release();
}

// The slot is emptied before stop(), so that a call back into the manager no longer finds the
// action there; release() comes last because it may delete the action.
void ActionManager::removeAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    element->actions[index] = nullptr;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : _elements) {
        auto& actions = entry.second->actions;
        auto it = std::find(actions.begin(), actions.end(), action);
        if (it != actions.end()) {
            removeAt(entry.second.get(), static_cast<size_t>(it - actions.begin()));
            // purge() may erase the entry this loop stands on, hence the return. One match is
            // enough, as addAction() keeps an action in a single slot.
            purge();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* a = element->actions[i];
        if (a && a->getTag() == tag) {
            removeAt(element, i);
            break;
        }
    }
    purge();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* a = element->actions[i];
        if (a && a->getTag() == tag) removeAt(element, i);
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i]) removeAt(element, i);
    purge();
}

void ActionManager::removeAllActions() {
    // A copy, since purge() rewrites _order as targets run empty.
    std::vector<Node*> targets = _order;
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target))
        for (Action* a : element->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Elements are never erased while updating, only emptied; indices stay valid.
    for (size_t i = 0; i < _order.size(); ++i) {
        Element* element = find(_order[i]);
        if (!element || element->paused) continue;
        for (size_t j = 0; j < element->actions.size(); ++j) {
            Action* action = element->actions[j];
            if (!action) continue;
            // Keeps the action alive while its own step() runs, even if that step removes it.
            action->retain();
            action->step(dt);
            // A null slot means the step removed the action itself, and it must not be released
            // twice. An action run again from its own step sits in a later slot.
            if (element->actions[j] == action && action->isDone()) removeAt(element, j);
            action->release();
        }
    }
    _updating = false;
    purge();
}

void ActionManager::purge() {
    // update() purges once its loops are over.
    if (_updating) return;
    std::vector<Node*> emptied;
    for (auto it = _elements.begin(); it != _elements.end();) {
        auto& actions = it->second->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            emptied.push_back(it->second->target);
            it = _elements.erase(it);
        } else {
            ++it;
        }
    }
    if (emptied.empty()) return;
    _order.erase(std::remove_if(_order.begin(), _order.end(),
                                [this](const Node* n) { return _elements.find(n) == _elements.end(); }),
                 _order.end());
    // Last: releasing may delete a target, whose destructor calls back in here.
    for (Node* target : emptied) target->release();
}

}  // namespace cocos2d
