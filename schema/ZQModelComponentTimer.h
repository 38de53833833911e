#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelComponent.h"

// Sends "Timeout" each time a period of "Timer" seconds (spread at random by its variable
// value) has run out, and the time since set-up on "Time" every frame.
class ZQModelComponentTimer : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentTimer, ZQModelComponent)

public:
    explicit ZQModelComponentTimer(const std::string& name);
    ZQModelComponentTimer(const ZQModelComponentTimer& source);
    static std::shared_ptr<ZQModelComponentTimer> create(const std::string& name = "Timer") {
        return zqMakeModel<ZQModelComponentTimer>(name);
    }

    // A new period: "Timer" plus its variable value times one draw over [-1, 1].
    float randomizedTimer() const { return m_timer->randomizedValue(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_timer = nullptr;
};
