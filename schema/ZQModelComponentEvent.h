#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Turns signals into game events: a true on "Game Over" ends the game of the running 3D
// scene; a true on "Menu Jump" follows this event's navigation port ("zq-nav_" and the
// model's name, kept by the scene and screen models) and opens the linked model, pausing
// the running world behind it when "Pause Current World" is set.
class ZQModelComponentEvent : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentEvent, ZQModelComponent)

public:
    explicit ZQModelComponentEvent(const std::string& name);
    ZQModelComponentEvent(const ZQModelComponentEvent& source);
    static std::shared_ptr<ZQModelComponentEvent> create(const std::string& name = "Event") {
        return zqMakeModel<ZQModelComponentEvent>(name);
    }

    bool pausesCurrentWorld() const { return m_pauseCurrentWorld->value(); }

    // Adds the name of the navigation port once "Menu Jump" is wired.
    void collectKeys() override;
    // Older data spelled the flag "Puase Current World"; that entry, read last, wins.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_menuJump = nullptr;
    ZQAttributeBool* m_pauseCurrentWorld = nullptr;
};
