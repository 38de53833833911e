#pragma once

#include "screens/ZQPScreen.h"
#include <memory>
#include <utility>

namespace cocos2d {
class Scene;
}

// STAND-IN for the 2D game field, which a later issue brings. The navigator asks it for
// the scene of a world; until the game field exists no world can be played, so the scene
// cannot be made (null, with a log line) and no game field is ever running.
class ZQPScreenScene : public ZQPScreen {
public:
    // Null: the game field cannot be made yet.
    static cocos2d::Scene* createScene();

    ZQPScreen* overlayScreen() const { return nullptr; }
    bool isPaused() const { return false; }
    void pause() {}
    void clearSessionScores() {}

protected:
    explicit ZQPScreenScene(std::shared_ptr<ZQModelScreen> model) : ZQPScreen(std::move(model)) {}
};
