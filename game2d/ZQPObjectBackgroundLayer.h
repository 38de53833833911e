#pragma once

#include <memory>

#include "game2d/ZQPObject.h"

class CCParallaxScrollNode;
class ZQModelObjectBackground;

// A background layer of a 2D game field: an endless horizontal band of copies of one
// image, scrolling at its own rate. Each fixed step the tiles drift left by "Speed" design
// units a second and move by "Speed" x 32 x the camera's movement, while the layer itself
// follows the camera and stays on screen: far layers (small "Speed") move less than near ones.
//
// Tiles are laid until they cover three tile widths past the design rectangle's edges. A
// "Tiling Offset" that makes a tile add no length ends the laying (it would never finish),
// and a layer holds at most kMaxTiles tiles.
class ZQPObjectBackgroundLayer : public ZQPObject {
public:
    static constexpr int kMaxTiles = 64;

    static ZQPObjectBackgroundLayer* create(const std::shared_ptr<ZQModelObjectBackground>& model);

    // The distance from the layer's position to the edge of the design rectangle along the
    // layer's turned horizontal line, leftward (-1) or rightward (+1); 0 without a crossing.
    float horizontalExtent(int direction) const;
    void scrollBy(float amount, float dt);
    CCParallaxScrollNode* scrollNode() const { return m_scrollNode; }
    const cocos2d::Vec2& basePosition() const { return m_basePosition; }

    void update(float dt) override;
    void restart() override;

private:
    explicit ZQPObjectBackgroundLayer(const std::shared_ptr<ZQModelObjectBackground>& model);
    ~ZQPObjectBackgroundLayer() override;
    void build();

    std::shared_ptr<ZQModelObjectBackground> m_background;
    CCParallaxScrollNode* m_scrollNode = nullptr;
    cocos2d::Vec2 m_basePosition;
};
