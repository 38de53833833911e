#include "game2d/ZQPObject.h"

#include <utility>
#include <vector>

#include "schema/ZQModelObject.h"

ZQPObject::ZQPObject(std::shared_ptr<ZQModelObject> model) : m_model(std::move(model)) {}

ZQPObject::~ZQPObject() = default;

cocos2d::Rect ZQPObject::boundingRect() const {
    cocos2d::Vec2 position = getPosition();
    cocos2d::Node* parent = getParent();
    if (parent && parent != m_gameFieldLayer) position += parent->getPosition();
    return cocos2d::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

bool ZQPObject::isInsideScreen() const {
    // Only objects of a game field can leave the screen; the test against the field's
    // visible rectangle comes with the game field.
    return true;
}

void ZQPObject::update(float dt) {
    if (m_pendingState != kZQPObjectStateNone) {
        setState(m_pendingState);
        m_pendingState = kZQPObjectStateNone;
    }
    // The children stay alive until the walk is over: removal waits for its end.
    std::vector<cocos2d::Node*> removed;
    for (size_t i = 0; i < getChildren().size(); ++i) {
        cocos2d::Node* child = getChildren()[i];
        child->update(dt);
        auto* object = dynamic_cast<ZQPObject*>(child);
        if (object && object->state() == kZQPObjectStateRemoved) removed.push_back(child);
    }
    for (cocos2d::Node* child : removed) removeChild(child, true);
    setVisible(isInsideScreen());
}
