#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQSceneShadowReceiver.h"

class ZQComponentAnimation3D;
class ZQModelEntityAsset;
class ZQModelKeyframeAnimation;
class ZQScreenScene3D;
class ZQSprite3D;

namespace cocos2d {
class Action;
class Node;
}

// Shows a sub-scene on its entity: one 3D sprite holding the sub-scene's skeleton and its
// tree of entities, placed by "Position" (x 50), "Rotation" and "Scale", shown and run while
// enabled. It plays keyframe clips on the sprite, cross-fading a new clip with those
// running, and reads and writes the skeleton's joints. Scripts see it as "Sub Scene".
class ZQComponentSubScene : public ZQComponent, public ZQSceneShadowReceiver {
public:
    ZQComponentSubScene();
    ~ZQComponentSubScene() override;

    void update(float dt) override;
    void init() override;
    void start() override;
    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void attach(ZQCompound* compound) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    // The scene's shadow switch, passed on to the entities of the sub-scene.
    void applySceneShadows(bool enabled) override;

    // The clip's action on the sprite (restarted when the clip already plays); null without
    // sprite, model or a readable clip.
    cocos2d::Action* playAnimation(const std::shared_ptr<ZQModelKeyframeAnimation>& model, bool looped);
    void stopAnimation(const std::shared_ptr<ZQModelKeyframeAnimation>& model);
    bool isAnimationPlaying(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const;
    std::vector<std::shared_ptr<ZQModelKeyframeAnimation>> animations() const;
    float animationSpeed(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const;
    void setAnimationSpeed(const std::shared_ptr<ZQModelKeyframeAnimation>& model, float speed);
    float animationTimeElapsed(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const;
    float animationTransitionTime(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const;
    void setAnimationTransitionTime(const std::shared_ptr<ZQModelKeyframeAnimation>& model, float seconds);

    void jointValue(const std::string& bone, cocos2d::Vec3* translation, cocos2d::Quaternion* rotation,
                    cocos2d::Vec3* scale, float* weight) const;
    void setJointValue(const std::string& bone, const cocos2d::Vec3& translation, const cocos2d::Quaternion& rotation,
                       const cocos2d::Vec3& scale, float weight);
    void attachEntity(const std::string& bone, ZQEntityCc* entity);
    void setColor(const cocos2d::Color4F& color);
    std::vector<ZQComponentAnimation3D*> meshComponents() const;

    ZQSprite3D* sprite() const { return m_sprite; }
    const std::vector<ZQEntityAssetCc*>& entities() const { return m_entities; }

private:
    using Running = std::pair<std::shared_ptr<ZQModelKeyframeAnimation>, cocos2d::Action*>;

    void buildSubScene();
    ZQEntityAssetCc* buildEntity(const std::shared_ptr<ZQModelEntityAsset>& model, cocos2d::Node* parent,
                                 ZQScreenScene3D* scene, int depth);
    const Running* find(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const;

    ZQSprite3D* m_sprite = nullptr;
    ZQEntityAssetCc* m_rootEntity = nullptr;
    std::vector<ZQEntityAssetCc*> m_entities;
    std::vector<Running> m_running;
};
