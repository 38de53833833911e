#pragma once

#include <memory>
#include <vector>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectPath;

// Captures physics objects that come within its search radius and steers them, by setting
// their body velocities, to its own position and then along its key points: once, in a
// loop, or back and forth. An object rides one path at a time; the path lets it go at the
// end of a single run, when it is destroyed, when it escapes before any object reached a
// point, and when the path goes. The path has no body and draws nothing.
class ZQPObjectAssetPath : public ZQPObjectAsset {
public:
    enum PlayMode { kSingle = 0, kLoop = 1, kPingPong = 2 };
    enum Targets { kAllAssets = 0, kCharacters = 1, kAssetsOfOneKind = 2 };
    // Design units: a carried object has reached its target this close to it.
    static constexpr float kReachDistance = 20.0f;

    struct Carried {
        ZQPObjectAsset* object;
        int nextPointIndex;
        cocos2d::Vec2 target;  // in the path's parent's coordinates
        int direction;         // +1 forward, -1 backward
    };

    static ZQPObjectAssetPath* create(const std::shared_ptr<ZQModelObjectPath>& model);

    // Key point i plus the path's position; the path's position outside the key points.
    cocos2d::Vec2 keyPoint(int index) const;
    const std::vector<Carried>& carried() const { return m_carried; }
    int playMode() const { return m_playMode; }
    bool noneReached() const { return m_noneReached; }
    void removeCarried(ZQPObjectAsset* object, bool release);

    void update(float dt) override;
    void cleanup() override;
    void setState(int state) override;
    cocos2d::Rect boundingRect() const override;
    // The rectangle follows the path's points too.
    bool boundingRectFollowsTransform() const override { return false; }
    void createBody(b2World*, bool) override {}

private:
    explicit ZQPObjectAssetPath(const std::shared_ptr<ZQModelObjectPath>& model);
    ~ZQPObjectAssetPath() override;
    void capture();
    void steer();
    bool isEligible(ZQPObjectAsset* asset) const;
    void releaseObject(ZQPObjectAsset* object);
    void releaseAll();

    std::shared_ptr<ZQModelObjectPath> m_path;
    std::vector<Carried> m_carried;
    int m_playMode = kSingle;
    int m_targets = kAllAssets;
    bool m_noneReached = true;
    int m_objectAssetId = 0;
};
