#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelScreen.h"

// The start screen: the loading screen of the game, whose "Load" is not the way in but
// the way out, the single link along which the game's first screen is reached.
class ZQModelScreenStart : public ZQModelScreen {
    ZQ_MODEL_IDENTITY(ZQModelScreenStart, ZQModelScreen)

public:
    explicit ZQModelScreenStart(const std::string& name);
    ZQModelScreenStart(const ZQModelScreenStart& source) = default;
    static std::shared_ptr<ZQModelScreenStart> create(const std::string& name = "Start") {
        return zqMakeModel<ZQModelScreenStart>(name);
    }
};
