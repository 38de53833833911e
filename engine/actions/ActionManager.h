#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace cocos2d {

class Action;
class Node;

// Steps every running action once per frame (scheduled by the director before the nodes'
// own updates). A target with actions is retained until its last action ends or is
// stopped. Actions may be run or stopped from inside an action's step (a CallFunc).
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Running an action that already runs restarts it from the beginning.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // nullptr marks a removed slot until the next purge
        bool paused;
    };

    Element* find(const Node* target) const;
    void removeAt(Element* element, size_t index);
    void purge();

    std::unordered_map<const Node*, std::unique_ptr<Element>> _elements;
    std::vector<Node*> _order;
    bool _updating = false;
};

}  // namespace cocos2d
