#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Color.h"

class ZQModel;
class ZQModelAnimation;
class ZQModelObject;

// The runtime form of a 2D animation model: one runtime part per entry of the model's
// frame list (images, texts and asset objects), laid out as the entries are nested, and
// driven by the animation's clock while the node is visible. Characters, units and
// powerups show their animations through it. Parts are held (retained) for the object's
// whole life, so a part that another parent removes from the scene graph never leaves a
// dangling entry; such a part is no longer updated or shown. Overrides the animation
// applies to its parts (spawner depth, images kept off the screen edges) stay on the parts
// and never reach the loaded models.
class ZQPAnimationObject : public cocos2d::Node {
public:
    // Autoreleased. All callers but one of the character selector's pass the spawner flag.
    static ZQPAnimationObject* create(const std::shared_ptr<ZQModelAnimation>& model, bool passSpawnerFlag = true);

    int frameCount() const;
    // "Duration" x 30, truncated.
    int durationInFrames() const;
    // The part of frame-list entry `index`, or null.
    cocos2d::Node* partAt(int index) const;
    const cocos2d::Rect& contentRect() const { return m_contentRect; }
    // The union of the children's scaled sizes around this node's position.
    void updateContentRect();

    void play();
    void stop();
    void setFrame(int index);
    void setAlpha(float alpha);
    // The node's own colour setter stays callable beside this one.
    using cocos2d::Node::setColor;
    void setColor(const cocos2d::Color4F& color);
    void setAdditiveBlending(bool additive);
    void setGameFieldLayer(cocos2d::Node* layer);
    // Builds the asset entries that have no part of their own (entity proxies) in the
    // running game field, at this node's place; nothing outside a field or inside a step.
    void spawnLinkedAssets();

    // The z order this animation has inside the game field (through the object holding it).
    int gameFieldZOrder() const;
    // The parent's local z order when there is a parent, else this node's.
    virtual int parentZOrder() const;

    void update(float dt) override;
    void setVisible(bool visible) override;
    // Takes the new parent's tag and gives it to every part.
    void setParent(cocos2d::Node* parent) override;
    void setGlobalZOrder(float z) override;
    // Pause and resume the image parts' frame animations.
    void pause() override;
    void resume() override;
    // The union of the children's boxes, in this node's space.
    cocos2d::Rect getBoundingBox() const override;

    const std::shared_ptr<ZQModelAnimation>& model() const { return m_model; }
    float elapsed() const { return m_elapsed; }
    // A reference that names this object until it is deleted, then nothing: what holders
    // outside the node tree (scripts) keep, since the tree decides when the object goes.
    std::weak_ptr<ZQPAnimationObject> weakReference() const { return m_self; }

protected:
    ZQPAnimationObject(std::shared_ptr<ZQModelAnimation> model, bool passSpawnerFlag);
    ~ZQPAnimationObject() override;

private:
    struct Part {
        std::shared_ptr<ZQModel> model;
        cocos2d::Node* node;  // retained
        int zOrder;
        // An image: its visibility is the node's flag alone, with nothing else to set.
        bool plainVisibility;
    };

    void buildParts(bool passSpawnerFlag);
    void placeParts();
    // Parts still in this animation's tree, in frame-list order.
    template <class Fn>
    void forEachLivePart(Fn&& fn) const;
    const Part* findPart(const ZQModel* model) const;
    // The model's speed and duration, read again only after some value of a model changed
    // (ZQBaseAttribute::valueChanges), not once a frame.
    struct Timing {
        uint64_t changes = UINT64_MAX;  // the count it was read at; never reached before a first read
        float speed = 1.0f, duration = 0.0f;
    };
    const Timing& timing();

    // What every update reads comes first, on as few cache lines as it fits in: a field
    // updates hundreds of animations a frame.
    std::shared_ptr<ZQModelAnimation> m_model;
    float m_elapsed = 0.0f;
    Timing m_timing;
    std::vector<Part> m_parts;
    cocos2d::Rect m_contentRect;
    std::vector<std::shared_ptr<ZQModelObject>> m_linkedAssets;
    float m_alpha = 1.0f;
    // Owns nothing: it only lives and dies with the object, for weakReference.
    std::shared_ptr<ZQPAnimationObject> m_self{this, [](ZQPAnimationObject*) {}};

public:
    // Called each time the animation reaches its end.
    std::function<void()> onFinished;
};
