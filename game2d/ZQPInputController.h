#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace cocos2d {
class EventListenerKeyboard;
class Node;
}  // namespace cocos2d
class b2RevoluteJoint;
class ZQComponent;
class ZQModelComponentHealth;
class ZQModelLinker;
class ZQPObject;
class ZQPObjectAsset;

// The one router of player input. Keys, on-screen buttons, joysticks and swipes turn their
// input into numbered actions; the controller applies the built-in ones to the controlled
// characters (move, jump, lean, shoot), turns motor joints, triggers spawning units and
// calls the callbacks behaviours registered for an action. It also keeps the controlled
// characters and, each frame, a smoothed focus point of them that the camera follows.
//
// Keys: see ZQPInputKeys.h for the desktop key map. Game keys press their action on
// key-down and release it on key-up; the arrow keys and Enter also move and press the
// highlighted button of the running screen on key-up; a button's own key presses that
// button (through the screens' hook), and then drives no game action.
//
// While a game field runs, a release that comes in the same frame as its press waits for
// the end of that frame: a key tapped within one frame still acts once.
class ZQPInputController : public cocos2d::Ref {
public:
    // Built-in actions.
    static constexpr int kActionUp = 1;
    static constexpr int kActionDown = 2;
    static constexpr int kActionRight = 3;
    static constexpr int kActionLeft = 4;
    static constexpr int kActionJump = 5;
    static constexpr int kActionLeanLeft = 6;
    static constexpr int kActionLeanRight = 7;
    static constexpr int kActionShoot = 8;
    static constexpr int kActionMotorBackward = 9;
    static constexpr int kActionMotorForward = 10;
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
    // Key navigation and the back key reach the running screen through these hooks, which
    // the screens, built on the input controller, install. While empty they do nothing.
    using NavigationHook = std::function<void(int inputId)>;
    using BackKeyHook = std::function<void()>;
    // Presses (key-down) or releases (key-up) the button of the running screen that the
    // key is bound to; answers whether a button took the key.
    using ButtonKeyHook = std::function<bool(int engineKeyCode, bool down)>;
    static void setNavigationHook(NavigationHook hook);
    static void setBackKeyHook(BackKeyHook hook);
    static void setButtonKeyHook(ButtonKeyHook hook);

    // The shared instance, made with its keyboard listener when there is none. Making a
    // controller makes it the shared one.
    static ZQPInputController* getInstance();
    static void destroyInstance();
    static bool hasInstance();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Built-in effects, listeners and spawners of an action; ignored while input is off.
    void actionPressed(int action, cocos2d::Node* source);
    void actionReleased(int action, cocos2d::Node* source);
    // The game field's frame has run (stepped or not): the releases held back for it
    // follow. From the first call on, a release that comes before the end of the frame of
    // its press is held back until then.
    void frameEnded();
    // Only the listeners of the action, whether input is on or off.
    void dispatchAction(cocos2d::Node* source, int action, int filterId);

    void addActionListener(int action, ZQComponent* component, ActionCallback callback, int filterId);
    // Removes every listener the component added, over all actions.
    void removeActionListeners(ZQComponent* component);

    // The controlled characters (retained), in registration order.
    void addCharacter(ZQPObjectAsset* character);
    void removeCharacter(ZQPObjectAsset* character);
    const std::vector<ZQPObjectAsset*>& characters() const { return m_characters; }
    // Motor joints turned by actions 9 and 10.
    void addMotor(b2RevoluteJoint* joint, std::shared_ptr<ZQModelLinker> linker);
    // Forgets the motors whose joint holds the body of one of the objects.
    void removeMotorsOf(const std::vector<ZQPObject*>& objects);
    void clearMotors() { m_motors.clear(); }
    size_t motorCount() const { return m_motors.size(); }
    // Spawning units triggered by an action.
    void addSpawner(ZQPObjectAsset* unit, int action);
    void removeSpawner(ZQPObjectAsset* unit);
    void clearSpawners() { m_spawners.clear(); }
    size_t spawnerCount(int action) const;

    // Some character is not dying; with none, whether none was added since the last reset.
    bool anyCharacterAlive() const;
    const cocos2d::Vec2& focusPoint() const { return m_focus; }
    // The union of the characters' physics boxes in design units; empty without characters.
    cocos2d::Rect charactersBounds() const;
    // The mean start position of the characters placed in the initial level sections.
    static cocos2d::Vec2 initialCharactersPosition();
    int firstCharacterZOrder() const;
    std::shared_ptr<ZQModelComponentHealth> firstCharacterHealthModel() const;
    // Every character dies, invincible or not.
    void killCharacters();
    void moveCharactersBy(float dx, float dy);
    void applyDirection(const cocos2d::Vec2& direction);
    // Carries every live character by (dx, dy): the frame's blocking edges.
    void pushCharacters(float dx, float dy);
    // Every character to a position (a checkpoint).
    void placeCharacters(const cocos2d::Vec2& position);
    // No characters, no held actions, focus (0, 0); no character counts as added yet.
    void reset();
    // The focus smoothing, once per frame.
    void update(float dt);

    // The held movement and motor actions, in press order.
    const std::vector<int>& heldActions() const { return m_heldActions; }

    // Key entry points; the keyboard listener calls them with engine key codes.
    void keyPressed(int internalCode);
    void keyDown(int engineKeyCode);
    void keyUp(int engineKeyCode);
    void backKey();

private:
    struct Listener {
        int action;
        ZQComponent* component;
        ActionCallback callback;
        int filterId;
    };
    struct Motor {
        b2RevoluteJoint* joint;
        std::shared_ptr<ZQModelLinker> linker;
    };
    struct FocusEntry {
        float weight;
        int direction;
        cocos2d::Vec2 position;
        ZQPObjectAsset* character;
    };

    struct HeldRelease {
        int action;
        cocos2d::Node* source;  // retained
    };

    ZQPInputController();
    ~ZQPInputController() override;
    // The release of an action, now or at the end of the frame of its press.
    void releaseOrHold(int action, cocos2d::Node* source);
    void releaseNow(int action, cocos2d::Node* source);
    void callListeners(int action, cocos2d::Node* source, int filterId, bool filterBySource);
    void applyHeldDirection();
    void updateMotors();
    void triggerSpawners(int action, bool pressed);
    // The live characters that are characters proper (not actors), each once.
    template <class Fn>
    void forEachLiveCharacter(Fn&& fn);

    std::vector<ZQPObjectAsset*> m_characters;
    std::vector<int> m_heldActions;
    std::vector<Motor> m_motors;
    std::map<int, std::vector<ZQPObjectAsset*>> m_spawners;
    std::map<int, std::vector<Listener>> m_listeners;
    bool m_noCharacterYet = true;
    cocos2d::Vec2 m_focus;
    std::vector<FocusEntry> m_focusEntries;
    bool m_enabled = true;
    // Game keys pressed and not yet released, with the actions they pressed.
    std::map<int, std::vector<int>> m_heldKeys;
    // Keys that pressed a button and are not yet released.
    std::set<int> m_buttonKeys;
    // Whether a game field ends frames; the actions pressed since the last end, and the
    // releases held back until the next.
    bool m_fieldFrames = false;
    std::multiset<int> m_pressedThisFrame;
    std::vector<HeldRelease> m_heldReleases;
    cocos2d::EventListenerKeyboard* m_keyboardListener = nullptr;
};
