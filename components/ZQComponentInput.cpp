/*
 * Turns keyboard, touch, mouse and on-screen button events into signals on the components' named
 * ports. Each class enables its kind of event in its constructor or in setModel, and its handlers
 * then pass values to the compound, which routes them on; without a compound nothing is sent. Some
 * classes also keep state between events, such as the summed key axes, the stick position or
 * whether a touch is held, so a press and its release have to reach the same component.
 */
#include "components/ZQComponentInput.h"

#include "engine/2d/Node.h"
#include "engine/base/EventMouse.h"
#include "model/ZQAttributeKey.h"
#include "scene3d/ZQCompound.h"
#include "engine/base/Touch.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQObjectModelHolder.h"
#include "model/ZQAttributeBool.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelComponentJoystick.h"
#include "schema/ZQModelComponentMouseButton.h"
#include "services/ZQKeyCodeMap.h"

namespace {

constexpr int kListenerPriority = 1;

using Key = cocos2d::EventKeyboard::KeyCode;

// The port is looked up by name at each call, on the component and not on its model.
void emitBool(ZQComponent& component, const char* port, bool value) {
    if (component.compound()) component.compound()->routeSignalBool(&component, component.attribute(port), value);
}

void emitNumber(ZQComponent& component, const char* port, float value) {
    if (component.compound()) component.compound()->routeSignalNumber(&component, component.attribute(port), value);
}

}  // namespace

cocos2d::Vec2 zqMousePosition(const cocos2d::EventMouse& event) { return {event.getCursorX(), event.getCursorY()}; }

ZQComponentKeyButton::ZQComponentKeyButton() { setKeyboardEnabled(kListenerPriority); }

// The component's own "Button" attribute wins, and the model's is asked only when that is missing
// or of another type. A key with no engine counterpart matches nothing.
bool ZQComponentKeyButton::matches(Key code) const {
    const auto* key = dynamic_cast<const ZQAttributeKey*>(attribute("Button"));
    if (!key) key = getModel() ? dynamic_cast<const ZQAttributeKey*>(getModel()->attribute("Button")) : nullptr;
    if (!key) return false;
    const auto engine = engineKeyCode(key->value());
    return engine && *engine == code;
}

void ZQComponentKeyButton::onKeyPressed(Key code, cocos2d::Event*) {
    if (matches(code)) emitBool(*this, "Pressed", true);
}

void ZQComponentKeyButton::onKeyReleased(Key code, cocos2d::Event*) {
    if (!matches(code)) return;
    // The held state drops before the release is announced, so a receiver of "Released" has
    // already been sent the false.
    emitBool(*this, "Pressed", false);
    emitBool(*this, "Released", true);
}

ZQComponentKeyMove::ZQComponentKeyMove() { setKeyboardEnabled(kListenerPriority); }

// Press adds the key's direction and release takes it away again, so opposite keys cancel: D gives
// x = 1, A pressed as well gives 0, and letting go of D leaves -1. Up is negative y.
void ZQComponentKeyMove::change(Key code, float sign) {
    switch (code) {
        case Key::KEY_LEFT_ARROW:
        case Key::KEY_A: m_axes.x -= sign; break;
        case Key::KEY_RIGHT_ARROW:
        case Key::KEY_D: m_axes.x += sign; break;
        case Key::KEY_UP_ARROW:
        case Key::KEY_W: m_axes.y -= sign; break;
        case Key::KEY_DOWN_ARROW:
        case Key::KEY_S: m_axes.y += sign; break;
        default: break;
    }
    // Both axes go out after every key event, including keys that changed neither.
    emitNumber(*this, "X", m_axes.x);
    emitNumber(*this, "Y", m_axes.y);
}

void ZQComponentKeyMove::onKeyPressed(Key code, cocos2d::Event*) { change(code, 1.0f); }
void ZQComponentKeyMove::onKeyReleased(Key code, cocos2d::Event*) { change(code, -1.0f); }

ZQComponentTouch::ZQComponentTouch() { setTouchEnabled(kListenerPriority); }

bool ZQComponentTouch::onTouchBegan(cocos2d::Touch*, cocos2d::Event*) {
    // Recorded even while disabled, so that onBool can report a touch already held when the
    // component is enabled.
    m_touching = true;
    if (m_active) emitBool(*this, "Pressed", true);
    // The engine sends the later events of a touch only to a listener that returned true here.
    return true;
}

void ZQComponentTouch::onTouchEnded(cocos2d::Touch*, cocos2d::Event*) {
    m_touching = false;
    if (!m_active) return;
    emitBool(*this, "Released", true);
    emitBool(*this, "Pressed", false);
}

// Repeating the current value does nothing. Switching during a touch sends "Pressed" with the new
// value: false when disabled, true when enabled again. "Released" is left to the real end of the
// touch.
void ZQComponentTouch::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (!isAttributeNamed(port, "Enabled") || value == m_active) return;
    m_active = value;
    if (m_touching) emitBool(*this, "Pressed", value);
}

ZQComponentJoystick::ZQComponentJoystick() { setTouchEnabled(kListenerPriority); }

bool ZQComponentJoystick::absolute() const {
    const auto* style = dynamic_cast<const ZQAttributeString*>(attribute("Control Style"));
    return style && style->value() == "kControlStyleAbsolute";
}

// The offset is added before scaling: a stick x of 10 with offset 2 and scale 0.5 sends 6. Without
// a joystick model the stick goes out unchanged.
void ZQComponentJoystick::emitStick() {
    const auto model = ZQModelComponentJoystick::castFrom(getModel());
    const cocos2d::Vec2 offset = model ? model->offset() : cocos2d::Vec2();
    const cocos2d::Vec2 scale = model ? model->scale() : cocos2d::Vec2(1, 1);
    emitNumber(*this, "X", (m_stick.x + offset.x) * scale.x);
    emitNumber(*this, "Y", (m_stick.y + offset.y) * scale.y);
}

bool ZQComponentJoystick::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event*) {
    m_touchStart = touch->getLocationInView();
    // Absolute style reports the place touched; otherwise the stick starts at zero and measures
    // the drag from here.
    m_stick = absolute() ? m_touchStart : cocos2d::Vec2();
    emitStick();
    return true;
}

void ZQComponentJoystick::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event*) {
    const cocos2d::Vec2 d = touch->getLocationInView() - m_touchStart;
    // In absolute style the sum is simply the current location.
    m_stick = absolute() ? m_touchStart + d : d;
    emitStick();
}

void ZQComponentJoystick::onTouchEnded(cocos2d::Touch*, cocos2d::Event*) {
    // Absolute style leaves the last position standing. The other style returns to a plain 0, to
    // which offset and scale are not applied.
    if (absolute()) return;
    emitNumber(*this, "X", 0.0f);
    emitNumber(*this, "Y", 0.0f);
}

// Gives what lies between the first dash and the next line break: "Menu-Play\nX" has its dash at 4
// and the break at 9, so 4 characters, "Play", are taken. Text without a dash comes back whole,
// and later dashes stay in the name.
std::string zqUiButtonName(const std::string& text) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return text;
    const size_t end = text.find('\n', dash + 1);
    return text.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
}

// The listeners registered in setModel capture `this`, so they must go before the object does.
ZQComponentUIButton::~ZQComponentUIButton() { ZQPInputController::getInstance()->removeActionListeners(this); }

void ZQComponentUIButton::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    ZQBaseAttribute* enabled = model ? model->attribute("Enabled") : nullptr;
    // The stored value counts only when nothing is linked to "Enabled"; with a link, the state
    // waits for a signal through onBool.
    if (enabled && enabled->links().empty())
        if (auto* flag = dynamic_cast<ZQAttributeBool*>(enabled)) m_active = flag->value();
    auto* buttons = model ? dynamic_cast<ZQAttributeString*>(model->attribute("UI Buttons")) : nullptr;
    // A missing attribute counts as "kNone", which listens to nothing. "kScreen" takes touches
    // directly, and any other text names one button, heard through the input controller.
    const std::string which = buttons ? buttons->value() : std::string("kNone");
    if (which == "kNone") return;
    if (which == "kScreen") {
        setTouchEnabled(kListenerPriority);
        return;
    }
    ZQPInputController* input = ZQPInputController::getInstance();
    input->addActionListener(ZQPInputController::kActionButtonPressed, this,
                             [this](cocos2d::Node* node) { onButton(node, true); }, 0);
    input->addActionListener(ZQPInputController::kActionButtonReleased, this,
                             [this](cocos2d::Node* node) { onButton(node, false); }, 0);
}

void ZQComponentUIButton::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (isAttributeNamed(port, "Enabled")) m_active = value;
}

bool ZQComponentUIButton::onTouchBegan(cocos2d::Touch*, cocos2d::Event*) {
    // Refusing the touch also means that its end is not delivered, which is why onTouchEnded needs
    // no such test: a touch accepted before disabling still gets its release signals.
    if (!m_active) return false;
    emitBool(*this, "Pressed", true);
    return true;
}

void ZQComponentUIButton::onTouchEnded(cocos2d::Touch*, cocos2d::Event*) {
    emitBool(*this, "Pressed", false);
    emitBool(*this, "Released", true);
}

// The controller reports buttons in general, so this filters them: the node must carry a
// button-control model of exactly that class whose name equals the one in "UI Buttons". While
// disabled, presses and releases are both ignored.
void ZQComponentUIButton::onButton(cocos2d::Node* node, bool pressed) {
    if (!m_active || !node) return;
    // A screen's button carries its model in a holder set as the node's user object.
    auto* holder = dynamic_cast<ZQObjectModelHolder*>(node->getUserObject());
    const ZQModel* model = holder ? holder->model().get() : nullptr;
    if (!model || model->classId() != ZQModelObjectButtonControl::staticClassId()) return;
    auto* buttons = dynamic_cast<const ZQAttributeString*>(attribute("UI Buttons"));
    if (!buttons || zqUiButtonName(buttons->value()) != model->name()) return;
    if (pressed) {
        emitBool(*this, "Pressed", true);
    } else {
        emitBool(*this, "Pressed", false);
        emitBool(*this, "Released", true);
    }
}

// Shared by the mouse components; listening starts once a model is set, not at construction.
void ZQComponentMouse::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    setMouseEnabled(kListenerPriority);
}

void ZQComponentMouseButton::onMouseDown(cocos2d::EventMouse* event) {
    const auto model = ZQModelComponentMouseButton::castFrom(getModel());
    // The engine's button number is compared directly with the model's, so both must use the same
    // numbering.
    if (model && static_cast<int>(event->getMouseButton()) == model->mouseButton()) emitBool(*this, "Pressed", true);
}

void ZQComponentMouseButton::onMouseUp(cocos2d::EventMouse* event) {
    const auto model = ZQModelComponentMouseButton::castFrom(getModel());
    if (!model || static_cast<int>(event->getMouseButton()) != model->mouseButton()) return;
    // Here "Released" goes out before "Pressed" falls, the reverse of the key button's order.
    emitBool(*this, "Released", true);
    emitBool(*this, "Pressed", false);
}

void ZQComponentMouseMove::onMouseMove(cocos2d::EventMouse* event) {
    // The cursor position is passed on as the event gives it, with no conversion.
    if (compound()) compound()->routeSignalVec2(this, attribute("Position"), zqMousePosition(*event));
}

// Sends both scroll axes of one event as a single vector; nothing is accumulated between events.
void ZQComponentMouseScroll::onMouseScroll(cocos2d::EventMouse* event) {
    if (compound())
        compound()->routeSignalVec2(this, attribute("Scroll"), cocos2d::Vec2(event->getScrollX(), event->getScrollY()));
}
