#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQNodeUI.h"

class ZQAttribute;

// The start of the flow: a UI node nothing leads into. Its inherited way in becomes the
// unlinked port "---", and its "Load" is the way out to the game's first screen.
class ZQNodeUIStart : public ZQNodeUI {
    ZQ_MODEL_IDENTITY(ZQNodeUIStart, ZQNodeUI)

public:
    explicit ZQNodeUIStart(const std::string& name);
    ZQNodeUIStart(const ZQNodeUIStart& source) = default;
    static std::shared_ptr<ZQNodeUIStart> create(const std::string& name = "") {
        return zqMakeModel<ZQNodeUIStart>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
