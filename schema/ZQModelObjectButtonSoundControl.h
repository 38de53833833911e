#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectButton.h"

// A button that switches the game's sound on and off: its two pictures are the image
// object's "Image" and the button's "Image Selected", named "Sound is ON" and "Sound is
// OFF" here. The picture follows the button's name through "Sound is ON".
class ZQModelObjectButtonSoundControl : public ZQModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonSoundControl, ZQModelObjectButton)

public:
    explicit ZQModelObjectButtonSoundControl(const std::string& name);
    ZQModelObjectButtonSoundControl(const ZQModelObjectButtonSoundControl& source);
    static std::shared_ptr<ZQModelObjectButtonSoundControl> create(const std::string& name = "Audio Button") {
        return zqMakeModel<ZQModelObjectButtonSoundControl>(name);
    }
};
