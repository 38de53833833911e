#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"
#include "game2d/ZQPScriptHolder.h"

class ZQModelObjectImage;

// The still image of a screen or an animation: a sprite (or a frame-animated sprite) of
// the model's image sequence, with the model's keyframed position, rotation, scale and
// opacity, and an optional fade-out after "Autohide" seconds. Updated once per frame by
// its owner. Its visibility is the node's own flag and nothing more: the animation holding
// it leaves the flag alone when it already shows what the animation asks.
class ZQPObjectImage final : public cocos2d::Node, public ZQPScriptHolder {
public:
    // Autoreleased. UI screens pass 1.0 and true; animations their own speed and loop, and
    // keep their images off the visible edges (the model itself is left as it is).
    static ZQPObjectImage* create(const std::shared_ptr<ZQModelObjectImage>& model, float speedFactor, bool loop,
                                  bool allowStickToEdge = true);

    // Restarts the image: its time, its sprites' opacity (unless faded out) and its frame
    // animation from the first frame.
    virtual void play();
    // Stops the frame animation and the image's time.
    void stop();
    // Shows frame `index` of the image sequence (wrapped into its frame count).
    void setFrame(int index);
    // Additive or normal blending of the image's sprites.
    void setAdditiveBlending(bool additive);
    // The frame animation runs on the sprites: they pause and resume with the image.
    void pause() override;
    void resume() override;
    virtual void setAnimationId(int animationId);
    // Multiplies the model's opacity.
    void setAlpha(float alpha);
    float alpha() const { return m_alpha; }

    void update(float dt) override;

    const std::shared_ptr<ZQModelObjectImage>& model() const { return m_model; }
    int animationId() const { return m_animationId; }

private:
    ZQPObjectImage() { createScriptObject(kImage, this); }
    ~ZQPObjectImage() override;
    void build(float speedFactor, bool loop);
    bool stickToEdge() const;
    // What the image shows of its model's stored values, read again only when some value
    // of a model has changed since the last read (ZQBaseAttribute::valueChanges): a still
    // image looks at its model's attributes once, not once a frame.
    struct StoredValues {
        uint64_t changes = UINT64_MAX;  // the count they were read at; never reached before a first read
        float rotation = 0.0f;
        cocos2d::Vec2 scale, position;
        float opacity = 0.0f;
        float autohide = 0.0f;
        bool stickToEdge = false;
    };
    const StoredValues& storedValues();
    // Shows the model's values at the image's time; `values` are the stored values as read
    // this update.
    void applyModelValues(const StoredValues& values);
    // Places the image at its model's stored values (no curves for its animation), as
    // zqApplyObjectTransform would at any time.
    void applyStillTransform(const StoredValues& values);
    // Whether the model has a curve for the current animation id on any value the image
    // shows (position, rotation, scale, opacity).
    bool modelAnimated() const;

    // What every update reads comes first, on as few cache lines as it fits in: a field
    // updates hundreds of images a frame.
    std::shared_ptr<ZQModelObjectImage> m_model;
    StoredValues m_storedValues;
    float m_elapsed = 0.0f;
    float m_alpha = 1.0f;
    // Curves come with the model's data, before any image of it is made: an image whose
    // model has none for its animation id shows the stored values, with no curve lookups
    // once a frame. Worked out again when the animation id changes.
    bool m_animated = true;
    bool m_autoHidden = false;
    bool m_allowStickToEdge = true;
    int m_animationId = 0;
    cocos2d::Action* m_frameAction = nullptr;
};
