#pragma once

#include <string>

#include "game2d/ZQPInputController.h"

class ZQComponent;

namespace cocos2d {
class Node;
}

// The "Event" of the 2D behaviours that a control triggers: "kButton", "kSwitch" or
// "kSwipe", the "Name" of the control's model and a one-character code, joined by '-'
// ("kButton-Jump-0"). A button or switch with code "0" presses on action 11 and releases on
// 12 (other codes swap them); a swipe's code '0' to '3' presses on the swipe action of that
// direction (13 to 16).
struct ZQBehaviourTrigger {
    std::string kind;
    std::string controlName;
    std::string code;

    static ZQBehaviourTrigger parse(const std::string& event);

    // Adds the component's input listeners for this trigger; nothing for another kind or a
    // swipe code out of range. The component removes them with removeActionListeners.
    void listen(ZQComponent* component, ZQPInputController::ActionCallback down,
                ZQPInputController::ActionCallback up) const;

    // Whether the reporting node is the control this trigger names: its user object holds a
    // control button, switch button or swipe control model (exact class) of that name.
    bool isFromControl(cocos2d::Node* source) const;
};
