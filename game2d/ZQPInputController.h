#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/EventKeyboard.h"
#include "engine/base/Ref.h"

namespace cocos2d {
class EventListenerKeyboard;
class Node;
}  // namespace cocos2d
class ZQComponent;

// The router of player input: keys and on-screen buttons turn their input into numbered
// actions, which reach the callbacks registered for them; key input also moves and presses
// the highlighted button of the running screen. This is the part the UI screens use; the
// controlled characters, motors, spawners and the focus point come with the 2D game field.
//
// Key navigation: the arrow keys move the highlight and Enter presses the highlighted
// button, standing for the direction pad and its centre of the handhelds the games were
// made for. Every other key does nothing here.
class ZQPInputController : public cocos2d::Ref {
public:
    // Actions the input controller sends for the screen's action buttons.
    static constexpr int kActionButtonPressed = 11;
    static constexpr int kActionButtonReleased = 12;
    // Key-navigation input ids: press the highlighted button, move the highlight towards
    // greater y, smaller y, smaller x, greater x.
    static constexpr int kInputPress = 11;
    static constexpr int kInputUp = 12;
    static constexpr int kInputDown = 13;
    static constexpr int kInputLeft = 14;
    static constexpr int kInputRight = 15;

    using ActionCallback = std::function<void(cocos2d::Node* source)>;
    // Key navigation reaches the running screen through this hook, with one of the input
    // ids above. The screens, which are built on the input controller, install it; while it
    // is empty navigation keys do nothing.
    using NavigationHook = std::function<void(int inputId)>;
    static void setNavigationHook(NavigationHook hook);

    // The shared instance, made with its keyboard listener when there is none.
    static ZQPInputController* getInstance();
    static void destroyInstance();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Ignored while input is switched off.
    void actionPressed(int action, cocos2d::Node* source);
    void actionReleased(int action, cocos2d::Node* source);
    // Only the listeners of the action, whether input is on or off.
    void dispatchAction(cocos2d::Node* source, int action, int filterId);

    void addActionListener(int action, ZQComponent* component, ActionCallback callback, int filterId);
    // Removes every listener the component added, over all actions.
    void removeActionListeners(ZQComponent* component);

    // Key entry points; the keyboard listener calls them.
    void keyPressed(int internalCode);
    void keyUp(int engineKeyCode);
    void keyDown();
    void backKey();

private:
    struct Listener {
        int action;
        ZQComponent* component;
        ActionCallback callback;
        int filterId;
    };

    ZQPInputController();
    ~ZQPInputController() override;
    void callListeners(int action, cocos2d::Node* source, int filterId, bool filterBySource);

    std::map<int, std::vector<Listener>> m_listeners;
    cocos2d::EventListenerKeyboard* m_keyboardListener = nullptr;
    bool m_enabled = true;
};
