/*
 * Binds a control's model and answers from it.
 */
#include "services/ZQPObjectManipulator.h"

#include <utility>

#include "schema/ZQModelObjectManipulator.h"

void ZQPObjectManipulator::setModel(std::shared_ptr<ZQModelObjectManipulator> model) {
    m_model = std::move(model);
    // Worked out only at binding, unlike the sensitivity, which is read from the model at each
    // call.
    m_absolute = m_model && m_model->controlStyle() == "kControlStyleAbsolute";
}

float ZQPObjectManipulator::sensitivity() const { return m_model ? m_model->sensitivity() : 0.0f; }
