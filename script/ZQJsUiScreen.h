#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class Node;
}
class ZQEntityCc;

// What the script class "Ui" asks of a UI screen (the screens sit above the script host):
// a UI screen is one of these, and its "Ui" object's private pointer points at this face.
class ZQJsUiScreen {
public:
    // The screen's objects whose model "Name" is that name, in the screen's table order.
    virtual std::vector<cocos2d::Node*> findObjects(const std::string& name) const = 0;
    virtual bool playBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    // A new entity proxy of the actor asset of that name under `parent` (the screen's layer
    // when null); null when no actor asset has the name.
    virtual ZQEntityCc* createEntity(const std::string& name, cocos2d::Node* parent) = 0;
    // The camera entity through which the screen shows its entity proxies.
    virtual ZQEntityCc* cameraEntity() const = 0;

protected:
    ~ZQJsUiScreen() = default;
};
