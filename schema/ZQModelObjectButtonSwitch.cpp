/*
 * Sets a starting action in new buttons only; copying does not pass through here.
 */
#include "schema/ZQModelObjectButtonSwitch.h"

#include "model/ZQAttributeStringList.h"

ZQModelObjectButtonSwitch::ZQModelObjectButtonSwitch(const std::string& name) : ZQModelObjectButton(name) {
    m_action->setValue("kInputControllerActionButton", true);
}
