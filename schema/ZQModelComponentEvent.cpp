/*
 * Declares the event's signals and pause flag, adds a navigation key when the menu signal is
 * wired, and also takes the flag from older data. Both overrides run the base's work first and
 * then add to it.
 */
#include "schema/ZQModelComponentEvent.h"

#include "model/ZQPackContext.h"

const ZQAttributeTable& ZQModelComponentEvent::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Game Over").input(),
        zqattr::boolean("Menu Jump").input().bind(&ZQModelComponentEvent::m_menuJump),
        zqattr::boolean("Pause Current World", true).bind(&ZQModelComponentEvent::m_pauseCurrentWorld),
    };
    return table;
}

ZQModelComponentEvent::ZQModelComponentEvent(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentEvent::ZQModelComponentEvent(const ZQModelComponentEvent& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

void ZQModelComponentEvent::collectKeys() {
    ZQModelComponent::collectKeys();
    // A model named "Exit" adds the key "zq-nav_Exit", so renaming the model changes the key.
    if (!m_menuJump->links().empty()) zqCollectKey("zq-nav_" + name());
}

void ZQModelComponentEvent::unpackAttributes(ZQPackContext& context) {
    ZQModelComponent::unpackAttributes(context);
    ZQPackContext legacy;
    bool pause = false;
    // The flag is touched only when both the map and its "value" are found; otherwise it stays as
    // the base call left it.
    if (context.getMap("Puase Current World", legacy) && legacy.getBool("value", pause))
        m_pauseCurrentWorld->setValue(pause, true);
}
