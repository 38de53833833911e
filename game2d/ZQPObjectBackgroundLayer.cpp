/*
 * Lays a row of copies of one image across the design rectangle and hands it to a parallax node
 * that scrolls it. Creation does the geometry once, from the model's values at time 0: it measures
 * how far the layer's turned horizontal line runs to the rectangle's edges, places the layer one
 * tile width beyond the left crossing and lays tiles until the needed width is covered. After
 * that, update and scrollBy only push the scroll node, and both do nothing when no row could be
 * built.
 */
#include "game2d/ZQPObjectBackgroundLayer.h"

#include <cmath>
#include <vector>

#include "common/ZQTruncateToInt.h"
#include "engine/2d/Sprite.h"
#include "game2d/CCParallaxScrollNode.h"
#include "game2d/ZQModelValues.h"
#include "model/ZQAttributeBool.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

constexpr double kBackgroundRadiansPerDegree = 3.14159265358979323846 / 180.0;
// The reach of the layer's horizontal line to the left and to the right of the design
// rectangle's origin.
constexpr float kLeftReach = -1000.0f;
constexpr float kRightReach = 2136.0f;

// Turns counterclockwise for positive radians with y pointing up. Node rotation is in degrees and
// clockwise, so callers pass the negated angle.
cocos2d::Vec2 rotatedAbout(const cocos2d::Vec2& point, const cocos2d::Vec2& pivot, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    const double x = point.x - pivot.x, y = point.y - pivot.y;
    return cocos2d::Vec2(static_cast<float>(pivot.x + x * c - y * s), static_cast<float>(pivot.y + x * s + y * c));
}

// The point where segments a-b and c-d cross, when they do.
bool segmentsCross(const cocos2d::Vec2& a, const cocos2d::Vec2& b, const cocos2d::Vec2& c, const cocos2d::Vec2& d,
                   cocos2d::Vec2* at) {
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    // Zero for parallel segments, overlapping ones included, and for a segment of no length. For
    // (400,300)-(2136,300) against the edge (1000,640)-(1000,0), t is 600/1736 and u is 340/640;
    // both lie within 0 to 1, so the crossing is (1000,300).
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0.0) return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
    *at = cocos2d::Vec2(static_cast<float>(a.x + t * rx), static_cast<float>(a.y + t * ry));
    return true;
}

}  // namespace

ZQPObjectBackgroundLayer* ZQPObjectBackgroundLayer::create(const std::shared_ptr<ZQModelObjectBackground>& model) {
    if (!model) return nullptr;
    auto* layer = new ZQPObjectBackgroundLayer(model);
    layer->build();
    layer->autorelease();
    return layer;
}

ZQPObjectBackgroundLayer::ZQPObjectBackgroundLayer(const std::shared_ptr<ZQModelObjectBackground>& model)
    : ZQPObject(model), m_background(model) {
    setObjectKind(kZQPObjectBackgroundLayer);
}

ZQPObjectBackgroundLayer::~ZQPObjectBackgroundLayer() {
    if (m_scrollNode) m_scrollNode->release();
}

float ZQPObjectBackgroundLayer::horizontalExtent(int direction) const {
    const cocos2d::Vec2 s = m_background->positionAt(0.0f, 0);
    const double radians = -m_background->rotationAt(0.0f, 0) * kBackgroundRadiansPerDegree;
    const cocos2d::Vec2 e = rotatedAbout(cocos2d::Vec2(direction < 0 ? kLeftReach : kRightReach, s.y), s, radians);
    const cocos2d::Size design = ZQModelGeneralSettings::getInstance()->designSize();
    const cocos2d::Vec2 corners[5] = {cocos2d::Vec2(0.0f, 0.0f), cocos2d::Vec2(0.0f, design.height),
                                      cocos2d::Vec2(design.width, design.height), cocos2d::Vec2(design.width, 0.0f),
                                      cocos2d::Vec2(0.0f, 0.0f)};
    // Edges are tried in the order left, top, right, bottom and the first crossing wins. From
    // inside the rectangle the line can leave only once: at x 400 in a design 1000 wide, without
    // rotation, the left extent is 400 and the right one 600.
    for (int i = 0; i < 4; ++i) {
        cocos2d::Vec2 at;
        if (segmentsCross(s, e, corners[i], corners[i + 1], &at)) return s.distance(at);
    }
    return 0.0f;
}

void ZQPObjectBackgroundLayer::build() {
    m_scrollNode = CCParallaxScrollNode::create();
    // This reference is the layer's own and is given back in the destructor. The node joins the
    // tree only at the end of build, so after an early return it is this reference that keeps the
    // pointer valid for update and scrollBy.
    m_scrollNode->retain();
    m_scrollNode->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));

    const double left = horizontalExtent(-1), right = horizontalExtent(1);
    auto image = m_background->mainVisual();
    const cocos2d::Size frame = image ? image->frameSizeAt(0.0f) : cocos2d::Size();
    const cocos2d::Vec2 scale = m_background->scaleAt(0.0f, 0);
    const cocos2d::Vec2 position = m_background->positionAt(0.0f, 0);
    const float rotation = m_background->rotationAt(0.0f, 0);
    cocos2d::Vec2 p = position;
    // The offset is taken along the unturned line, then the point is turned about the model's
    // position, so the start stays on the layer's slanted axis. With position 400, left extent 400
    // and a tile 200 wide, the row starts at -200.
    p.x = static_cast<float>(p.x - (static_cast<double>(scale.x) * frame.width + left));
    m_basePosition = rotatedAbout(p, position, -rotation * kBackgroundRadiansPerDegree);
    setPosition(m_basePosition);
    setRotation(rotation);
    if (!image) return;

    const float tilingOffset = m_background->tilingOffset();
    const double total = 3.0 * (static_cast<double>(frame.width) * scale.x) + (left + right);
    const int opacity = zqTruncateToInt(m_background->opacityAt(0.0f, 0) * 255.0f) & 0xFF;
    std::vector<cocos2d::Node*> tiles;
    double covered = 0.0;
    // The comparison includes equality, so an exact fit gets one more tile. Extents of 400 and 600
    // with tiles 200 wide give a total of 1600; eight tiles cover exactly that, and a ninth is
    // still laid.
    while (total >= covered && static_cast<int>(tiles.size()) < kMaxTiles) {
        cocos2d::Sprite* tile = image->getSprite(1.0f, true);
        // Checked before setContentSize overwrites the image's own width. Leaving here adds no row
        // at all, not even the tiles already made.
        if (!tile || tile->getContentSize().width == 0.0f) return;
        tile->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        tile->setScale(scale.x, scale.y);
        tile->setContentSize(frame);
        tile->setOpacity(static_cast<uint8_t>(opacity));
        tiles.push_back(tile);
        const double step = static_cast<double>(tile->getContentSize().width) * tile->getScaleX() + tilingOffset;
        if (step <= 0.0) break;  // the row would never cover the band
        covered += step;
    }
    // The opposite angle cancels the layer's rotation for the tiles: the band stays slanted while
    // its pictures stand upright.
    if (zqAttributeValue<ZQAttributeBool>(*m_background, "Fixed Rotation", false)) m_scrollNode->setChildRotation(-rotation);
    const cocos2d::Vec2 spacing(tilingOffset * scale.x - 1.0f, 0.0f);
    const float y = scale.y * (-frame.height * 0.5f);
    m_scrollNode->addScrollingRow(tiles, 0, cocos2d::Vec2(m_background->speed(), 0.0f), cocos2d::Vec2(0.0f, y),
                                  cocos2d::Vec2(1.0f, 0.0f), cocos2d::Vec2::ZERO, spacing);
    m_scrollNode->setWrapBounds(cocos2d::Size(static_cast<float>(total), 0.0f));
    addChild(m_scrollNode);
}

void ZQPObjectBackgroundLayer::update(float dt) {
    // The factor is 1/32, which cancels the 32 in the camera-driven rate, so the drift comes to
    // "Speed" units a second.
    if (m_scrollNode->getChildrenCount() > 0)
        m_scrollNode->scrollWithVelocity(cocos2d::Vec2(-1.0f, -1.0f), static_cast<float>(static_cast<double>(dt) * 0.03125));
}

void ZQPObjectBackgroundLayer::scrollBy(float amount, float dt) {
    if (m_scrollNode->getChildrenCount() > 0) m_scrollNode->scrollWithVelocity(cocos2d::Vec2(-amount, -amount), dt);
}

// Puts back the layer's place only; the tiles keep the scroll they have reached.
void ZQPObjectBackgroundLayer::restart() { setPosition(m_basePosition); }
