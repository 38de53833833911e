/*
 * Splits a control's event text into its fields, subscribes a component to the matching input
 * actions and tests whether a node is the named control. parse has to come first, since listen and
 * isFromControl work from the fields it fills. Missing fields are left empty and no error is
 * raised.
 */
#include "components/ZQBehaviourTrigger.h"

#include "engine/2d/Node.h"
#include "game2d/ZQObjectModelHolder.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectSwipeControl.h"

namespace {

// The field that starts at `from`, up to the next '-' or the end; `from` moves past it.
std::string nextField(const std::string& text, std::string::size_type& from) {
    if (from == std::string::npos || from > text.size()) return {};
    const auto dash = text.find('-', from);
    std::string field = text.substr(from, dash == std::string::npos ? std::string::npos : dash - from);
    // "kButton-Jump-0" gives "kButton" (from becomes 8), "Jump" (from becomes 13) and "0" (from
    // becomes npos); after that, further calls return empty fields.
    from = dash == std::string::npos ? std::string::npos : dash + 1;
    return field;
}

}  // namespace

ZQBehaviourTrigger ZQBehaviourTrigger::parse(const std::string& event) {
    ZQBehaviourTrigger trigger;
    std::string::size_type from = 0;
    trigger.kind = nextField(event, from);
    trigger.controlName = nextField(event, from);
    trigger.code = nextField(event, from);
    return trigger;
}

void ZQBehaviourTrigger::listen(ZQComponent* component, ZQPInputController::ActionCallback down,
                                ZQPInputController::ActionCallback up) const {
    ZQPInputController* input = ZQPInputController::getInstance();
    if (kind == "kButton" || kind == "kSwitch") {
        // A missing code is not "0" either, so it swaps the pair too.
        const bool pressIsDown = code == "0";
        input->addActionListener(ZQPInputController::kActionButtonPressed, component, pressIsDown ? down : up, 0);
        input->addActionListener(ZQPInputController::kActionButtonReleased, component, pressIsDown ? up : down, 0);
    } else if (kind == "kSwipe") {
        // A malformed swipe without a code registers nothing.
        if (code.empty() || code[0] < '0' || code[0] > '3') return;
        // The digit is an offset, so code '2' listens on kInputDown + 2. No release is registered
        // for a swipe, and up goes unused.
        input->addActionListener(ZQPInputController::kInputDown + (code[0] - '0'), component, down, 0);
    }
}

bool ZQBehaviourTrigger::isFromControl(cocos2d::Node* source) const {
    if (!source) return false;
    // A node without a user object ends up null here too, since dynamic_cast passes null through.
    auto* holder = dynamic_cast<ZQObjectModelHolder*>(source->getUserObject());
    if (!holder || !holder->model()) return false;
    const std::shared_ptr<ZQModel>& model = holder->model();
    const unsigned classId = model->classId();
    if (classId != ZQModelObjectButtonControl::staticClassId() && classId != ZQModelObjectButtonSwitch::staticClassId() &&
        classId != ZQModelObjectSwipeControl::staticClassId())
        return false;
    return model->name() == controlName;
}
