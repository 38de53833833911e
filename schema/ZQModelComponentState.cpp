#include "schema/ZQModelComponentState.h"

#include <algorithm>

#include "common/ZQLog.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"

ZQModelComponentState::ZQModelComponentState(const ZQModelComponentState& source) : ZQModelComponent(source) {
    for (const State& state : source.m_states) {
        if (!state.input || !state.output) continue;
        auto* input = exactAttribute<ZQAttributeBool>(state.input->name());
        auto* output = exactAttribute<ZQAttributeBool>(state.output->name());
        if (input && output) m_states.push_back({input, output});
    }
}

ZQModelComponentState::State ZQModelComponentState::addState(const std::string& requestedName) {
    const std::string number = std::to_string(m_states.size() + 1);
    const std::string name = requestedName.empty() ? "State" + number : requestedName;
    if (hasAttribute(name)) return {};
    const std::string outputName = "O" + number;
    // Data naming a state like the output it generates (or like an output already made)
    // would give two attributes one name; such a state is left out.
    if (name == outputName || hasAttribute(outputName)) {
        zqLog("[ZQModelComponentState] state '%s' skipped: its output name '%s' is taken", name.c_str(),
              outputName.c_str());
        return {};
    }

    // Listed before they join the model, so that the attribute rule finds them listed.
    State state{new ZQAttributeBool(name, nullptr), new ZQAttributeBool(outputName, nullptr)};
    state.input->setConnectionType(1, true);
    state.output->setConnectionType(2, true);
    m_states.push_back(state);
    state.input->setModel(this);
    state.output->setModel(this);
    return state;
}

void ZQModelComponentState::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    ZQModelComponent::notifyAttributeChanged(attribute, kind);
    if (kind == ZQBaseAttribute::kAttached) {
        if (attribute->classId() == ZQAttributeBool::staticClassId() && attribute->connectionType() != 0)
            listJoiningPort(static_cast<ZQAttributeBool*>(attribute));
    } else if (kind == ZQBaseAttribute::kDetached) {
        auto holds = [attribute](const State& s) { return s.input == attribute || s.output == attribute; };
        auto it = std::find_if(m_states.begin(), m_states.end(), holds);
        if (it != m_states.end()) m_states.erase(it);
    }
}

// A joining input fills the first pair without an input, a joining output the first pair
// without an output; otherwise the port gets a pair of its own, placed after the last
// pair whose port of the same side comes before it in the attribute list.
void ZQModelComponentState::listJoiningPort(ZQAttributeBool* port) {
    const bool isInput = port->connectionType() == 1;
    const int index = attributeIndex(port);
    size_t insertAt = 0;
    for (size_t i = 0; i < m_states.size(); ++i) {
        State& state = m_states[i];
        if (state.input == port || state.output == port) return;
        ZQAttributeBool*& side = isInput ? state.input : state.output;
        if (!side) {
            side = port;
            return;
        }
        if (attributeIndex(side) < index) insertAt = i + 1;
    }
    m_states.insert(m_states.begin() + static_cast<long>(insertAt),
                    isInput ? State{port, nullptr} : State{nullptr, port});
}

void ZQModelComponentState::collectKeys() {
    ZQModelComponent::collectKeys();
    zqCollectKey("states");
}

void ZQModelComponentState::packAttributes(ZQPackContext& context) {
    ZQModelComponent::packAttributes(context);
    std::vector<std::string> names;
    for (const State& state : m_states)
        if (state.input) names.push_back(state.input->name());
    msgpack_zone* zone = context.zone();
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) array.via.array.ptr[i] = zqpack::makeString(zone, names[i]);
    context.putObject("states", array);
}

void ZQModelComponentState::unpackAttributes(ZQPackContext& context) {
    ZQModelComponent::unpackAttributes(context);
    const msgpack_object* value = context.find("states");
    if (!value) return;
    const msgpack_object_array& array = zqpack::asArray(*value);
    std::vector<std::string> names;
    names.reserve(array.size);
    for (uint32_t i = 0; i < array.size; ++i) names.push_back(zqpack::asString(array.ptr[i]));
    for (const std::string& name : names) addState(name);
}
