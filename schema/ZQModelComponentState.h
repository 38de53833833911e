#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/ZQModelComponent.h"

class ZQAttributeBool;

// A list of named states, each owning a bool input (named after the state) and a bool
// output ("O" and the state's number); its runtime component makes exactly one state's
// output true at a time, the first state's at start. The data holds the state names under
// "states"; reading them makes the ports before the connections pass links them by name.
class ZQModelComponentState : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentState, ZQModelComponent)

public:
    // One state's ports. A pair made by addState has both; one made by the attribute
    // rule (an input or output port joining the model on its own) may lack one side.
    struct State {
        ZQAttributeBool* input = nullptr;
        ZQAttributeBool* output = nullptr;
    };

    explicit ZQModelComponentState(const std::string& name) : ZQModelComponent(name) {}
    // The copy's list pairs its own attributes of the source pairs' names.
    ZQModelComponentState(const ZQModelComponentState& source);
    static std::shared_ptr<ZQModelComponentState> create(const std::string& name = "State") {
        return zqMakeModel<ZQModelComponentState>(name);
    }

    // Adds a state ("State" and its number when the name is empty) and returns its ports;
    // returns an empty pair and makes nothing when the name, or the output name it would
    // get, is taken.
    State addState(const std::string& name);
    const std::vector<State>& states() const { return m_states; }

    // Keeps the list in step with bool ports that join or leave the model.
    void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) override;

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    void listJoiningPort(ZQAttributeBool* port);

    std::vector<State> m_states;
};
