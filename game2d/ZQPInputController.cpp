#include "game2d/ZQPInputController.h"

#include <algorithm>

#include "common/ZQLog.h"
#include "engine/base/EventListenerKeyboard.h"
#include "game2d/ZQObjectModelHolder.h"
#include "model/ZQModel.h"
#include "services/ZQHeldListener.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;

ZQPInputController* g_instance = nullptr;

ZQPInputController::NavigationHook& navigationHook() {
    static ZQPInputController::NavigationHook hook;
    return hook;
}

// The desktop key map: the engine key codes that, on release, become internal key codes.
// The arrow keys and Enter stand for the handheld direction pad and its centre. The
// handheld codes themselves (19 to 23, 96, 99 and 100, and 4 and 97 for back) name other
// keys in the engine's numbering (Insert, Home, Page Up, Delete, ...) and never come from
// a handheld here, so they have no row. A key without a row does nothing: it is neither a
// navigation input nor a game action (a game action would be pressed on key-down and
// released on key-up, never pressed by a release alone).
struct KeyRow {
    int engineCode;
    int internalCode;
};
constexpr KeyRow kKeyRows[] = {
    {static_cast<int>(Key::KEY_UP_ARROW), ZQPInputController::kInputUp},
    {static_cast<int>(Key::KEY_DOWN_ARROW), ZQPInputController::kInputDown},
    {static_cast<int>(Key::KEY_LEFT_ARROW), ZQPInputController::kInputLeft},
    {static_cast<int>(Key::KEY_RIGHT_ARROW), ZQPInputController::kInputRight},
    {static_cast<int>(Key::KEY_ENTER), ZQPInputController::kInputPress},
};

// The engine's key code of the back key, which pressing sends to backKey.
constexpr int kBackKeyCode = static_cast<int>(Key::KEY_BACKSPACE);

// Internal key codes 1 to 10 press these actions: left, right, up, down, shoot, jump,
// motor backward and forward, lean left and right.
constexpr int kActionOfKey[] = {0, 4, 3, 1, 2, 8, 5, 9, 10, 6, 7};

}  // namespace

void ZQPInputController::setNavigationHook(NavigationHook hook) { navigationHook() = std::move(hook); }

ZQPInputController* ZQPInputController::getInstance() {
    if (!g_instance) new ZQPInputController();
    return g_instance;
}

void ZQPInputController::destroyInstance() {
    if (g_instance) g_instance->release();
}

ZQPInputController::ZQPInputController() {
    g_instance = this;
    auto* listener = cocos2d::EventListenerKeyboard::create();
    listener->onKeyPressed = [](Key code, cocos2d::Event*) {
        if (!g_instance) return;
        if (static_cast<int>(code) == kBackKeyCode) g_instance->backKey();
        else g_instance->keyDown();
    };
    listener->onKeyReleased = [](Key code, cocos2d::Event*) {
        if (g_instance) g_instance->keyUp(static_cast<int>(code));
    };
    zqHoldListener(m_keyboardListener, listener, 1);
}

ZQPInputController::~ZQPInputController() {
    zqLog("ZQPInputController - deallocated");
    zqReleaseListener(m_keyboardListener);
    if (g_instance == this) g_instance = nullptr;
}

void ZQPInputController::actionPressed(int action, cocos2d::Node* source) {
    if (!m_enabled) return;
    callListeners(action, source, 0, true);
}

void ZQPInputController::actionReleased(int action, cocos2d::Node* source) {
    if (!m_enabled) return;
    callListeners(action, source, 0, true);
}

void ZQPInputController::dispatchAction(cocos2d::Node* source, int action, int filterId) {
    callListeners(action, source, filterId, false);
}

void ZQPInputController::callListeners(int action, cocos2d::Node* source, int filterId, bool filterBySource) {
    auto it = m_listeners.find(action);
    if (it == m_listeners.end()) return;
    // A copy: callbacks may add or remove listeners, and each stays alive while it runs.
    const std::vector<Listener> listeners = it->second;
    for (const Listener& listener : listeners) {
        if (!listener.component || !listener.callback) continue;
        bool passes;
        if (filterBySource) {
            // A filtered listener hears only presses of the button whose model has its id.
            auto* holder = source ? dynamic_cast<ZQObjectModelHolder*>(source->getUserObject()) : nullptr;
            passes = listener.filterId == 0 || !source ||
                     (holder && holder->model() && holder->model()->id() == listener.filterId);
        } else {
            passes = listener.filterId == 0 || filterId == 0 || listener.filterId == filterId;
        }
        if (passes) listener.callback(source);
    }
}

void ZQPInputController::addActionListener(int action, ZQComponent* component, ActionCallback callback, int filterId) {
    m_listeners[action].push_back(Listener{action, component, std::move(callback), filterId});
}

void ZQPInputController::removeActionListeners(ZQComponent* component) {
    // Every listener of the component goes, not only its first per action: components call
    // this as they are destroyed, and an entry left behind would call into a dead one.
    for (auto& entry : m_listeners) {
        auto& list = entry.second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [component](const Listener& listener) { return listener.component == component; }),
                   list.end());
    }
}

void ZQPInputController::keyPressed(int internalCode) {
    zqLog("[ZQPInputController] - keyPressed: %d", internalCode);
    if (!m_enabled) return;
    if (internalCode >= 1 && internalCode <= 10) {
        actionPressed(kActionOfKey[internalCode], nullptr);
        return;
    }
    const bool navigation = internalCode == kInputPress || (internalCode >= kInputUp && internalCode <= kInputRight);
    if (navigation && navigationHook()) navigationHook()(internalCode);
}

void ZQPInputController::keyUp(int engineKeyCode) {
    zqLog("[ZQPInputController] key UP");
    if (!m_enabled) return;
    for (const KeyRow& row : kKeyRows) {
        if (row.engineCode == engineKeyCode) {
            keyPressed(row.internalCode);
            return;
        }
    }
}

void ZQPInputController::keyDown() { zqLog("[ZQPInputController] key Down clicked"); }

void ZQPInputController::backKey() { zqLog("key Back CLICKED"); }
