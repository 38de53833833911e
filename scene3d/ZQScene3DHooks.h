#pragma once

#include <functional>
#include <memory>
#include <string>

class ZQModelComponentEvent;
class ZQScreenScene3D;

// What the 3D scene asks of the screens above it (the navigator and the screen runner),
// installed by the shell at launch. (Opening models and the destination section are the
// schema's hooks.) An unset hook does nothing.
struct ZQScene3DHooks {
    // Navigator: the world of that name becomes current, with its "UI" history.
    std::function<void(const std::string& worldName)> enterWorld;
    // Navigator: the level section the next scene starts from.
    std::function<void(int sectionId)> setDestinationId;
    // Screen runner: activates the current UI screen's button of that name (action
    // "kNoAction", else "kBackButton"); nothing without a UI screen or a match.
    std::function<void(const std::string& buttonName)> pushNavigation;
    // Screen runner: follows the navigation port of an event component's "Menu Jump".
    std::function<void(const std::shared_ptr<ZQModelComponentEvent>& event)> menuJump;
    // Screen runner: the 3D scene it shows (a UI screen is shown over it); null for none.
    std::function<ZQScreenScene3D*()> shownScene3D;

    static void set(ZQScene3DHooks hooks);
    static const ZQScene3DHooks& get();

    void callEnterWorld(const std::string& worldName) const {
        if (enterWorld) enterWorld(worldName);
    }
    void callSetDestinationId(int sectionId) const {
        if (setDestinationId) setDestinationId(sectionId);
    }
    void callPushNavigation(const std::string& buttonName) const {
        if (pushNavigation) pushNavigation(buttonName);
    }
    void callMenuJump(const std::shared_ptr<ZQModelComponentEvent>& event) const {
        if (menuJump) menuJump(event);
    }
    ZQScreenScene3D* callShownScene3D() const { return shownScene3D ? shownScene3D() : nullptr; }
};
