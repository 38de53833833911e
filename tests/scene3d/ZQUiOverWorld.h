#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/base/UserDefault.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPSettingsController.h"

namespace zqtest {

// A real UI screen shown over a running 3D world as the screen runner shows one: the
// player's settings store in a given folder, sound silent.
class UiOverWorld {
public:
    explicit UiOverWorld(const std::string& settingsFolder) {
        ::setenv("ZQ_USER_DATA_DIR", settingsFolder.c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
    }
    ~UiOverWorld() {
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ::unsetenv("ZQ_USER_DATA_DIR");
    }

    // A registered screen model with that key.
    static std::shared_ptr<ZQModelScreen> screenModel(const std::string& key) {
        auto model = ZQModelScreen::create(key);
        static_cast<ZQAttributeString*>(model->attribute("Key"))->setValue(key, true);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    // A child object of the screen model, registered.
    template <class Object>
    static std::shared_ptr<Object> add(ZQModelScreen& screen, std::shared_ptr<Object> object) {
        screen.addChild(object, true);
        ZQModelController::getInstance()->addModel(object);
        return object;
    }
    // The screen of the model, built and shown over the world with its camera.
    static ZQPScreenUi* show(ZQScreenScene3D& world, const std::shared_ptr<ZQModelScreen>& model) {
        ZQPScreenUi* screen = ZQPScreenUi::create(model);
        if (!screen->init()) return nullptr;
        world.showUiScreen(screen, screen->camera(), model);
        return screen;
    }
};

}  // namespace zqtest
