/*
 * Turns key and action input into effects on the controlled characters, motor joints, spawning
 * units and registered callbacks, and blends the characters' positions into one focus point. A
 * key-down is offered to the button hook first; if no button takes it, its mapped actions run
 * through actionPressed, which applies the built-in effect, then calls listeners, then triggers
 * spawners. Releases take the same path through releaseNow, either at once or from frameEnded when
 * press and release fall in one frame. Movement and motor actions share one list of held actions,
 * from which direction and motor speed are recomputed at each change. The game field must call
 * frameEnded once per frame, or the releases held back stay pending.
 */
#include "game2d/ZQPInputController.h"

#include <algorithm>

#include "common/ZQLog.h"
#include "engine/base/EventListenerKeyboard.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPInputKeys.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "services/ZQHeldListener.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;

ZQPInputController* g_instance = nullptr;

// The hook lives in a function static rather than in the controller, so it can be installed before
// any controller exists and outlives destroyInstance.
ZQPInputController::NavigationHook& navigationHook() {
    static ZQPInputController::NavigationHook hook;
    return hook;
}

ZQPInputController::BackKeyHook& backKeyHook() {
    static ZQPInputController::BackKeyHook hook;
    return hook;
}

ZQPInputController::ButtonKeyHook& buttonKeyHook() {
    static ZQPInputController::ButtonKeyHook hook;
    return hook;
}

// Internal key codes 1 to 10 press these actions: left, right, up, down, shoot, jump,
// motor backward and forward, lean left and right.
constexpr int kActionOfKey[] = {0, 4, 3, 1, 2, 8, 5, 9, 10, 6, 7};

// Weight a character's focus entry gains or loses per frame.
constexpr float kFocusFade = 0.015f;

// Only the dying state counts as not live. A character in the removed state passes this test,
// which is why update checks for that state on its own.
bool isLive(const ZQPObjectAsset* character) { return character->state() != kZQPObjectStateDying; }

}  // namespace

void ZQPInputController::setNavigationHook(NavigationHook hook) { navigationHook() = std::move(hook); }

void ZQPInputController::setBackKeyHook(BackKeyHook hook) { backKeyHook() = std::move(hook); }

void ZQPInputController::setButtonKeyHook(ButtonKeyHook hook) { buttonKeyHook() = std::move(hook); }

ZQPInputController* ZQPInputController::getInstance() {
    // The result of new is not stored here because the constructor itself sets g_instance.
    if (!g_instance) new ZQPInputController();
    return g_instance;
}

bool ZQPInputController::hasInstance() { return g_instance != nullptr; }

void ZQPInputController::destroyInstance() {
    // The shared reference goes; whoever else holds the controller keeps it.
    ZQPInputController* shared = g_instance;
    // Cleared before the release, so that code run by the destructor already sees no shared
    // instance, and a controller that someone else still holds ignores the keyboard from here on.
    g_instance = nullptr;
    if (shared) shared->release();
}

ZQPInputController::ZQPInputController() {
    // Made only by getInstance, when none is shared: the shared reference is this one's.
    g_instance = this;
    auto* listener = cocos2d::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](Key code, cocos2d::Event*) {
        // A controller kept alive after destroyInstance still has its listener; this test stops it
        // from handling keys next to its successor.
        if (g_instance != this) return;
        if (zqkeys::isBackKey(static_cast<int>(code))) backKey();
        else keyDown(static_cast<int>(code));
    };
    listener->onKeyReleased = [this](Key code, cocos2d::Event*) {
        if (g_instance == this) keyUp(static_cast<int>(code));
    };
    zqHoldListener(m_keyboardListener, listener, 1);
}

ZQPInputController::~ZQPInputController() {
    zqLog("ZQPInputController - deallocated");
    zqReleaseListener(m_keyboardListener);
    // Releases still waiting for a frame end hold a reference to their source, taken in
    // releaseOrHold. No frameEnded will come for them, so the references are given back here.
    for (const HeldRelease& held : m_heldReleases)
        if (held.source) held.source->release();
    for (ZQPObjectAsset* character : m_characters) character->release();
    m_characters.clear();
    if (g_instance == this) g_instance = nullptr;
}

template <class Fn>
void ZQPInputController::forEachLiveCharacter(Fn&& fn) {
    // A copy: a character's reaction may change the list.
    const std::vector<ZQPObjectAsset*> characters = m_characters;
    // Liveness is tested as each entry is reached, so a character that an earlier call in this
    // loop set dying is skipped. Assets of other types are passed over by the cast.
    for (ZQPObjectAsset* asset : characters)
        if (auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset); character && isLive(character))
            fn(character);
}

// ---- actions ----

void ZQPInputController::actionPressed(int action, cocos2d::Node* source) {
    // An ignored press leaves no trace: it enters neither the held actions nor this frame's
    // presses.
    if (!m_enabled) return;
    // Recorded only once a field has ended a frame. Without a field nothing would clear the set,
    // and releases would wait for a frame end that never comes. The set counts duplicates, so two
    // presses of one action in a frame can hold back two releases.
    if (m_fieldFrames) m_pressedThisFrame.insert(action);
    switch (action) {
        case kActionUp:
        case kActionDown:
        case kActionRight:
        case kActionLeft:
            m_heldActions.push_back(action);
            applyHeldDirection();
            break;
        case kActionJump:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->jump(); });
            break;
        case kActionLeanLeft:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->beginLeanLeft(); });
            break;
        case kActionLeanRight:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->beginLeanRight(); });
            break;
        case kActionShoot:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->setShooting(true); });
            break;
        case kActionMotorBackward:
        case kActionMotorForward:
            m_heldActions.push_back(action);
            updateMotors();
            break;
        default:
            break;
    }
    // Reached for unknown action numbers too: the switch does nothing for them, but their
    // listeners and spawners still run.
    callListeners(action, source, 0, true);
    triggerSpawners(action, true);
}

void ZQPInputController::actionReleased(int action, cocos2d::Node* source) {
    // Input being off blocks releases only at this entry. keyUp calls releaseOrHold directly, so a
    // key let go while input is off still ends its action.
    if (m_enabled) releaseOrHold(action, source);
}

void ZQPInputController::releaseOrHold(int action, cocos2d::Node* source) {
    // Released in the frame of its press, the action would not act at all (a jump never
    // leaves the ground): the release waits for the end of that frame.
    if (auto pressed = m_pressedThisFrame.find(action); pressed != m_pressedThisFrame.end()) {
        // Erases one entry, not all equal ones, so that a second press of the action in this frame
        // can still hold back its own release.
        m_pressedThisFrame.erase(pressed);
        // The node may leave the scene before the frame ends; this reference keeps it valid until
        // frameEnded has passed it on.
        if (source) source->retain();
        m_heldReleases.push_back({action, source});
        return;
    }
    releaseNow(action, source);
}

void ZQPInputController::frameEnded() {
    m_fieldFrames = true;
    // Cleared before the held releases run, so an action pressed by one of their callbacks counts
    // for the next frame and is not wiped here.
    m_pressedThisFrame.clear();
    // Whatever happened to input meanwhile: nothing stays pressed by a release that came.
    std::vector<HeldRelease> held;
    // Swapped out before the loop: a callback may hold back a further release, which then lands in
    // the emptied member list and waits for the next frame end instead of disturbing this
    // iteration.
    held.swap(m_heldReleases);
    for (const HeldRelease& entry : held) {
        releaseNow(entry.action, entry.source);
        if (entry.source) entry.source->release();
    }
}

// Undoes the built-in effect of a press and then notifies listeners and spawners. It does not look
// at m_enabled; callers that want releases ignored while input is off must test it first.
void ZQPInputController::releaseNow(int action, cocos2d::Node* source) {
    switch (action) {
        case kActionJump:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->stopJump(); });
            break;
        case kActionLeanLeft:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->endLeanLeft(); });
            break;
        case kActionLeanRight:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->endLeanRight(); });
            break;
        case kActionShoot:
            forEachLiveCharacter([](ZQPObjectAssetCharacter* c) { c->setShooting(false); });
            break;
        case kActionUp:
        case kActionDown:
        case kActionRight:
        case kActionLeft:
            m_heldActions.erase(std::remove(m_heldActions.begin(), m_heldActions.end(), action), m_heldActions.end());
            applyHeldDirection();
            updateMotors();
            break;
        case kActionMotorBackward:
        case kActionMotorForward:
            m_heldActions.erase(std::remove(m_heldActions.begin(), m_heldActions.end(), action), m_heldActions.end());
            updateMotors();
            break;
        default:
            break;
    }
    callListeners(action, source, 0, true);
    triggerSpawners(action, false);
}

// Sums the held actions into one direction, so opposites cancel: left and right together give x 0,
// and up with right gives (1, 1), which is not normalised here. With nothing held the result is
// (0, 0), which is still passed on so that the characters' direction is cleared.
void ZQPInputController::applyHeldDirection() {
    cocos2d::Vec2 direction;
    for (int action : m_heldActions) {
        if (action == kActionUp) direction.y += 1.0f;
        if (action == kActionDown) direction.y -= 1.0f;
        if (action == kActionRight) direction.x += 1.0f;
        if (action == kActionLeft) direction.x -= 1.0f;
    }
    applyDirection(direction);
}

void ZQPInputController::updateMotors() {
    for (const Motor& motor : m_motors) {
        // The linker's speed is read again at each call, so a changed value takes effect at the
        // next press or release. A motor without a linker gets speed 0.
        const float speed = motor.linker ? motor.linker->speed() : 0.0f;
        float total = 0.0f;
        for (int action : m_heldActions) {
            if (action == kActionMotorBackward) total -= speed;
            if (action == kActionMotorForward) total += speed;
        }
        // The total replaces the joint's old speed rather than adding to it. With a linker speed
        // of 3, backward alone gives -3, forward alone 3, and both or neither 0.
        motor.joint->SetMotorSpeed(total);
    }
}

void ZQPInputController::triggerSpawners(int action, bool pressed) {
    auto found = m_spawners.find(action);
    if (found == m_spawners.end()) return;
    // Iterates over a copy, because a unit that reacts to the trigger may add or remove spawners
    // for this action.
    const std::vector<ZQPObjectAsset*> spawners = found->second;
    for (ZQPObjectAsset* unit : spawners) unit->setSpawnTriggered(pressed);
}

// Compares listener ids with the given filterId instead of looking at the source's model.
// Characters, motors and spawners are not touched.
void ZQPInputController::dispatchAction(cocos2d::Node* source, int action, int filterId) {
    callListeners(action, source, filterId, false);
}

void ZQPInputController::callListeners(int action, cocos2d::Node* source, int filterId, bool filterBySource) {
    auto it = m_listeners.find(action);
    if (it == m_listeners.end()) return;
    // A copy: callbacks may add or remove listeners, and each stays alive while it runs.
    const std::vector<Listener> listeners = it->second;
    for (const Listener& listener : listeners) {
        // An entry without a component or with an empty callback is passed over; calling an empty
        // std::function would throw.
        if (!listener.component || !listener.callback) continue;
        bool passes;
        if (filterBySource) {
            // A filtered listener hears only presses of the button whose model has its id.
            auto* holder = source ? dynamic_cast<ZQObjectModelHolder*>(source->getUserObject()) : nullptr;
            // A null source, as key presses have, passes any filter. With a source, a listener
            // with filter 7 is called only when the node's user object is a holder whose model has
            // id 7; a node without such a holder reaches unfiltered listeners only.
            passes = listener.filterId == 0 || !source ||
                     (holder && holder->model() && holder->model()->id() == listener.filterId);
        } else {
            // Zero on either side matches everything: an unfiltered listener hears each dispatch,
            // and a dispatch with id 0 reaches each filtered listener. Otherwise 7 matches only 7.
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

// ---- characters, motors, spawners ----

void ZQPInputController::addCharacter(ZQPObjectAsset* character) {
    if (!character) return;
    character->retain();
    m_characters.push_back(character);
    // Stays false until reset, so that anyCharacterAlive answers true before the first character
    // arrives but false once the last one has been removed.
    m_noCharacterYet = false;
    // Directions already held are applied again, so a character that appears while a movement key
    // is down starts moving without a new press.
    applyHeldDirection();
}

void ZQPInputController::removeCharacter(ZQPObjectAsset* character) {
    auto found = std::find(m_characters.begin(), m_characters.end(), character);
    // An unknown character is ignored, which keeps the release below paired with the retain in
    // addCharacter.
    if (found == m_characters.end()) return;
    m_characters.erase(found);
    // The focus entry goes with it: it must never point at a character that is gone.
    m_focusEntries.erase(std::remove_if(m_focusEntries.begin(), m_focusEntries.end(),
                                        [character](const FocusEntry& entry) { return entry.character == character; }),
                         m_focusEntries.end());
    // Comes last because it may destroy the character; by now neither the list nor a focus entry
    // refers to it.
    character->release();
}

void ZQPInputController::addMotor(b2RevoluteJoint* joint, std::shared_ptr<ZQModelLinker> linker) {
    // The joint is kept as a plain pointer and is not owned. It gets no speed here; the next call
    // of updateMotors sets one.
    if (joint) m_motors.push_back(Motor{joint, std::move(linker)});
}

void ZQPInputController::removeMotorsOf(const std::vector<ZQPObject*>& objects) {
    // Reads both bodies of each stored joint, so it must run while the joints still exist. Box2D
    // destroys a body's joints together with the body, so call this before the bodies are
    // destroyed.
    m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                  [&objects](const Motor& motor) {
                                      for (ZQPObject* object : objects) {
                                          b2Body* body = object->physicsBody();
                                          if (body && (motor.joint->GetBodyA() == body || motor.joint->GetBodyB() == body))
                                              return true;
                                      }
                                      return false;
                                  }),
                   m_motors.end());
}

// The unit is not retained, so it must be taken out with removeSpawner or clearSpawners before it
// is destroyed.
void ZQPInputController::addSpawner(ZQPObjectAsset* unit, int action) { m_spawners[action].push_back(unit); }

void ZQPInputController::removeSpawner(ZQPObjectAsset* unit) {
    // A unit may be registered for several actions, so each action's list is searched; one entry
    // per list is removed.
    for (auto& entry : m_spawners) {
        auto found = std::find(entry.second.begin(), entry.second.end(), unit);
        if (found != entry.second.end()) entry.second.erase(found);
    }
}

size_t ZQPInputController::spawnerCount(int action) const {
    auto found = m_spawners.find(action);
    return found == m_spawners.end() ? 0 : found->second.size();
}

bool ZQPInputController::anyCharacterAlive() const {
    // Without characters the answer depends on history: true while none has been added since the
    // last reset, false when there were some and they have gone.
    if (m_characters.empty()) return m_noCharacterYet;
    return std::any_of(m_characters.begin(), m_characters.end(), isLive);
}

cocos2d::Rect ZQPInputController::charactersBounds() const {
    if (m_characters.empty()) return cocos2d::Rect::ZERO;
    bool first = true;
    b2AABB all;
    for (ZQPObjectAsset* character : m_characters) {
        const b2AABB box = character->physicsBounds();
        // The union starts from the first box itself, since combining with a default box would mix
        // that box's own values into the result.
        if (first) all = box;
        else all.Combine(box);
        first = false;
    }
    const float k = zqb2::kUnitsPerMetre;
    // Converts from physics metres to design units. With k units per metre, corners (1, 2) and (3,
    // 5) give the origin (k, 2k) and the size (2k, 3k).
    return cocos2d::Rect(all.lowerBound.x * k, all.lowerBound.y * k, (all.upperBound.x - all.lowerBound.x) * k,
                         (all.upperBound.y - all.lowerBound.y) * k);
}

// Reads the level's models instead of the registered characters, so it works before any character
// has been added. Two characters starting at (100, 0) and (300, 50) give (200, 25).
cocos2d::Vec2 ZQPInputController::initialCharactersPosition() {
    cocos2d::Vec2 sum;
    int count = 0;
    for (const auto& section : ZQModelController::getInstance()->modelsOfType<ZQModelLevelSection>()) {
        if (!section->initSection()) continue;
        for (const auto& character : section->childrenOfType<ZQModelObjectAssetCharacter>()) {
            sum += character->positionAt(0.0f, 0);
            ++count;
        }
    }
    // With no character in an initial section there is nothing to average; the test avoids a
    // division by zero.
    return count ? sum / static_cast<float>(count) : cocos2d::Vec2::ZERO;
}

int ZQPInputController::firstCharacterZOrder() const {
    return m_characters.empty() ? 0 : m_characters.front()->getLocalZOrder();
}

std::shared_ptr<ZQModelComponentHealth> ZQPInputController::firstCharacterHealthModel() const {
    if (m_characters.empty()) return nullptr;
    auto model = std::dynamic_pointer_cast<ZQModelObjectAssetCharacter>(m_characters.front()->model());
    // The health model belongs to the character asset that the placed object refers to, so the
    // lookup goes through that asset. A model of another type or a missing asset gives null.
    auto asset = model ? model->characterAsset() : nullptr;
    return asset ? asset->firstChildOfType<ZQModelComponentHealth>() : nullptr;
}

void ZQPInputController::killCharacters() {
    const std::vector<ZQPObjectAsset*> characters = m_characters;
    for (ZQPObjectAsset* asset : characters) {
        // Invincibility is cleared before the state changes, so that it cannot stand in the way of
        // the death. Controlled assets that are not characters proper are set dying as well.
        if (auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset)) character->clearInvincibility();
        asset->setState(kZQPObjectStateDying);
    }
}

void ZQPInputController::moveCharactersBy(float dx, float dy) {
    // Unlike pushCharacters, this also moves dying characters, and it leaves the handling of
    // direct movement to moveBy.
    const std::vector<ZQPObjectAsset*> characters = m_characters;
    for (ZQPObjectAsset* asset : characters)
        if (auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset)) character->moveBy(dx, dy);
}

// Does not change the held actions, so a direction given here lasts only until the next movement
// press or release, or a newly added character, applies the held one again.
void ZQPInputController::applyDirection(const cocos2d::Vec2& direction) {
    const std::vector<ZQPObjectAsset*> characters = m_characters;
    for (ZQPObjectAsset* character : characters)
        if (isLive(character)) character->setMoveDirection(direction);
}

void ZQPInputController::pushCharacters(float dx, float dy) {
    const cocos2d::Vec2 offset(dx, dy);
    forEachLiveCharacter([&offset](ZQPObjectAssetCharacter* character) {
        // A directly moved character heads for a target, so the push shifts that target; the
        // others have their body placed at the shifted position.
        if (character->isDirectMovement()) {
            character->setDirectTarget(character->directTarget() + offset);
        } else if (offset != cocos2d::Vec2::ZERO) {
            character->setBodyPosition(character->targetAnchorPosition() + offset);
        }
    });
}

void ZQPInputController::placeCharacters(const cocos2d::Vec2& position) {
    const std::vector<ZQPObjectAsset*> characters = m_characters;
    for (ZQPObjectAsset* asset : characters) {
        auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset);
        if (!character) continue;
        // Target and body are set together; otherwise a directly moved character would keep its
        // old target and head away from the new position.
        character->setDirectTarget(position);
        character->setBodyPosition(position);
        // A step of zero seconds runs the character's own per-frame work at the new position
        // without advancing time.
        character->update(0.0f);
    }
}

void ZQPInputController::reset() {
    // Gives back the references taken in addCharacter. Listeners, motors, spawners and the record
    // of keys still down are left as they are.
    for (ZQPObjectAsset* character : m_characters) character->release();
    m_characters.clear();
    m_focusEntries.clear();
    m_heldActions.clear();
    m_focus = cocos2d::Vec2::ZERO;
    m_noCharacterYet = true;
}

void ZQPInputController::update(float) {
    for (FocusEntry& entry : m_focusEntries) {
        // A new entry climbs from 0 and reaches full weight at its 67th step of 0.015. The weight
        // of a dying character then falls at the same rate, so the focus glides between characters
        // instead of jumping.
        entry.weight += static_cast<float>(entry.direction) * kFocusFade;
        // At full weight the entry turns to falling. For a live character the loop below puts the
        // weight back to 1 each frame, so it really fades only once the character is dying or
        // removed.
        if (entry.weight >= 1.0f) entry.direction = -1;
    }
    for (ZQPObjectAsset* character : m_characters) {
        // A removed character no longer refreshes its entry, which fades out from its last
        // recorded position.
        if (character->state() == kZQPObjectStateRemoved) continue;
        auto found = std::find_if(m_focusEntries.begin(), m_focusEntries.end(),
                                  [character](const FocusEntry& entry) { return entry.character == character; });
        if (found == m_focusEntries.end()) {
            // The first entry starts at full weight so that the focus is on it at once; later ones
            // start at 0 and blend in.
            if (isLive(character))
                m_focusEntries.push_back(FocusEntry{m_focusEntries.empty() ? 1.0f : 0.0f, 1, character->getPosition(), character});
            continue;
        }
        if (isLive(character) && found->direction == -1) found->weight = 1.0f;
        found->position = character->getPosition();
    }
    // The direction has to be tested too, because a new entry also starts at weight 0 but is
    // rising. At most one faded entry is dropped per frame.
    auto gone = std::find_if(m_focusEntries.begin(), m_focusEntries.end(),
                             [](const FocusEntry& entry) { return entry.weight <= 0.0f && entry.direction < 0; });
    if (gone != m_focusEntries.end()) m_focusEntries.erase(gone);
    // Without entries the focus keeps its last value.
    if (m_focusEntries.empty()) return;
    float total = 0.0f;
    cocos2d::Vec2 weighted;
    for (const FocusEntry& entry : m_focusEntries) {
        total += entry.weight;
        weighted += entry.position * entry.weight;
    }
    // A weighted mean: A at x 100 with weight 1 and B at x 420 with weight 0.6, after 40 steps,
    // give (100 + 252) / 1.6 = 220. Below a total weight of 1 the focus holds still, as when the
    // last character is fading out.
    if (total >= 1.0f) m_focus = weighted / total;
}

// ---- keys ----

void ZQPInputController::keyPressed(int internalCode) {
    zqLog("[ZQPInputController] - keyPressed: %d", internalCode);
    if (!m_enabled) return;
    // The range keeps the table index valid; entry 0 is unused. Code 5, for example, presses
    // action 8, shoot. This path only presses and sends no release.
    if (internalCode >= 1 && internalCode <= 10) {
        actionPressed(kActionOfKey[internalCode], nullptr);
        return;
    }
    // Relies on the ids from kInputUp to kInputRight being consecutive.
    const bool navigation = internalCode == kInputPress || (internalCode >= kInputUp && internalCode <= kInputRight);
    if (navigation && navigationHook()) navigationHook()(internalCode);
}

void ZQPInputController::keyDown(int engineKeyCode) {
    zqLog("[ZQPInputController] key Down clicked");
    // Buttons are pressed like the pointer presses them, whether game input is on or off.
    if (buttonKeyHook() && buttonKeyHook()(engineKeyCode, true)) {
        // Remembers that a button took this key, so that keyUp sends the release to the button
        // hook and not to the game actions.
        m_buttonKeys.insert(engineKeyCode);
        return;
    }
    if (!m_enabled) return;
    const std::vector<int> actions = zqkeys::gameActionsOfKey(engineKeyCode);
    if (actions.empty()) return;
    // The pressed actions are stored with the key, so that the release ends exactly what this
    // press began.
    m_heldKeys[engineKeyCode] = actions;
    for (int action : actions) actionPressed(action, nullptr);
}

void ZQPInputController::keyUp(int engineKeyCode) {
    zqLog("[ZQPInputController] key UP");
    // The erase returns 1 when a button had taken the key. Such a key does nothing further on
    // release, not even navigation.
    if (m_buttonKeys.erase(engineKeyCode)) {
        if (buttonKeyHook()) buttonKeyHook()(engineKeyCode, false);
        return;
    }
    // A game key releases what its key-down pressed, even when input went off meanwhile:
    // nothing stays held by a key that is up.
    if (auto held = m_heldKeys.find(engineKeyCode); held != m_heldKeys.end()) {
        // Copied and erased before the releases run, because their callbacks may change the record
        // of held keys.
        const std::vector<int> actions = held->second;
        m_heldKeys.erase(held);
        for (int action : actions) releaseOrHold(action, nullptr);
    }
    if (!m_enabled) return;
    // Navigation acts on key-up and in addition to a game action: an arrow key first ends its
    // movement and then moves the highlight.
    if (std::optional<int> input = zqkeys::navigationOfKey(engineKeyCode)) keyPressed(*input);
}

void ZQPInputController::backKey() {
    zqLog("key Back CLICKED");
    // Not tied to m_enabled, so the back key works while game input is off.
    if (backKeyHook()) backKeyHook()();
}
