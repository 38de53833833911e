/*
 * Turns incoming signals into outgoing ones, which leave through the compound the component is
 * attached to; without a compound nothing is sent. The state component answers inside onBool, at
 * once. The sum and the vector only store what arrives and send their result from update, so
 * several inputs within one step give one output. The timer takes no input and runs on the step
 * time alone.
 */
#include "components/ZQComponentSignalLogic.h"

#include "components/ZQComponentValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelComponentMath.h"
#include "schema/ZQModelComponentState.h"
#include "schema/ZQModelComponentTimer.h"

// Feeds the first state's own input to onBool, so the start sends the same full set of outputs as
// a later change of state.
void ZQComponentState::init() {
    const auto model = ZQModelComponentState::castFrom(getModel());
    if (model && !model->states().empty()) onBool(nullptr, model->states().front().input, true);
}

void ZQComponentState::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    const auto model = ZQModelComponentState::castFrom(getModel());
    if (!value || !model || !compound()) return;
    // A receiver may change the model's states: walk a copy.
    const std::vector<ZQModelComponentState::State> states = model->states();
    // With three states and a true on the second input, the outputs become false, true, false,
    // sent in the model's order.
    for (const auto& state : states)
        if (state.output) compound()->routeSignalBool(this, state.output, state.input == port);
}

void ZQComponentMath::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    m_a = zqComponentValue<ZQAttributeFloat, float>(*this, "A", 0.0f);
    m_b = zqComponentValue<ZQAttributeFloat, float>(*this, "B", 0.0f);
    const auto model = ZQModelComponentMath::castFrom(getModel());
    const std::string operators = model ? model->operators() : std::string();
    m_operation = operators == "kAdd" ? 0 : (operators == "kSubtract" ? 1 : -1);
}

void ZQComponentMath::onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) {
    onNumber(sender, port, value ? 1.0f : 0.0f);
}

void ZQComponentMath::onNumber(ZQComponent*, ZQBaseAttribute* port, float value) {
    if (isAttributeNamed(port, "A")) {
        m_a = value;
        m_receivedA = true;
    } else if (isAttributeNamed(port, "B")) {
        m_b = value;
        m_receivedB = true;
    }
}

void ZQComponentMath::update(float) {
    if (!m_receivedA || !m_receivedB) return;
    // Clearing both flags makes the next result wait for a fresh A and a fresh B; a second A
    // before B just replaces the first.
    m_receivedA = m_receivedB = false;
    // With A = 5 and B = 3, "kAdd" gives 8 and "kSubtract" gives 2; an unknown operator gives 0.
    const float result = m_operation == 0 ? m_b + m_a : (m_operation == 1 ? m_a - m_b : 0.0f);
    if (compound()) compound()->routeSignalNumber(this, attribute(" "), result);
}

void ZQComponentConverter::onNumber(ZQComponent*, ZQBaseAttribute* port, float value) {
    if (isAttributeNamed(port, "inXFloat")) m_vector.x = value;
    else if (isAttributeNamed(port, "inYFloat")) m_vector.y = value;
    else if (isAttributeNamed(port, "inZFloat")) m_vector.z = value;
    else return;
    m_changed = true;
}

void ZQComponentConverter::update(float) {
    if (!m_changed) return;
    m_changed = false;
    if (compound()) compound()->routeSignalVec3(this, attribute("out3D"), m_vector);
}

void ZQComponentTimer::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    if (const auto timer = ZQModelComponentTimer::castFrom(model)) m_timeLeft = timer->randomizedTimer();
}

void ZQComponentTimer::update(float dt) {
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        if (compound()) compound()->routeSignalBool(this, attribute("Timeout"), true);
        // The new period starts from a full draw: 0.02 s left and a step of 0.05 s fire the
        // timeout, and the 0.03 s overshoot is not carried over.
        const auto timer = ZQModelComponentTimer::castFrom(getModel());
        m_timeLeft = timer ? timer->randomizedTimer() : 0.0f;
    }
    m_elapsed += dt;
    if (compound()) compound()->routeSignalNumber(this, attribute("Time"), m_elapsed);
}
