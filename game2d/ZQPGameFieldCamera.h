#pragma once

#include <memory>

#include "engine/2d/Node.h"
#include "game2d/physics/ZQBox2D.h"

class ZQBaseModelScreenScene;
class ZQGameFieldSettings;
class ZQPGameField;

// The node that holds every object of a 2D game field and scrolls. Each frame it moves
// against the direction of play at the current game speed, keeps the controlled
// characters' focus point inside the world's object frame (each edge follows, blocks or
// kills), records how far it moved, and plays the zoom-and-offset transition that camera
// assets start on the field's root node.
class ZQPGameFieldCamera : public cocos2d::Node {
public:
    // Edge states of the object frame.
    static constexpr int kEdgeFollows = 0;
    static constexpr int kEdgeBlocks = 1;
    static constexpr int kEdgeKills = 2;

    static ZQPGameFieldCamera* create();

    void setScreenModel(const std::shared_ptr<ZQBaseModelScreenScene>& model);
    void setGameField(ZQPGameField* field) { m_gameField = field; }
    // Takes the frame from the world again and clears the movement and the transition.
    void reset();
    // (0, 0) is ignored.
    void setFocusPoint(const cocos2d::Vec2& point);
    void setCharactersRect(const cocos2d::Rect& rect) { m_charactersRect = rect; }
    void setFollowFactor(float factor) { m_followFactor = factor; }
    void startTransition(const cocos2d::Vec2& targetScale, const cocos2d::Vec2& targetOffset, float speed);

    // The position at the start of the last update minus the position at its end.
    const cocos2d::Vec2& scrollDelta() const { return m_scrollDelta; }
    const cocos2d::Vec2& focusPoint() const { return m_focusPoint; }
    // The object frame in window space.
    const cocos2d::Rect& frameRect() const { return m_frameRect; }
    float followFactor() const { return m_followFactor; }
    // Whether the fixture's box lies wholly inside the frame widened by 10 units: only then
    // do the screen-edge walls hold it.
    bool isInsideBounds(const b2Fixture* fixture) const;

    void update(float dt) override;

private:
    ZQPGameFieldCamera();

    cocos2d::Vec2 m_focusPoint;
    cocos2d::Rect m_charactersRect;
    cocos2d::Rect m_frameRect;
    cocos2d::Vec2 m_scrollDelta;
    ZQPGameField* m_gameField = nullptr;
    std::shared_ptr<ZQBaseModelScreenScene> m_screenModel;
    ZQGameFieldSettings* m_settings;
    float m_followFactor = 1.0f;
    cocos2d::Vec2 m_targetScale;
    cocos2d::Vec2 m_targetOffset;
    float m_transitionSpeed = 0.0f;
    float m_transitionProgress = 0.0f;
};
