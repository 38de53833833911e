#pragma once

#include <memory>

#include "scene3d/ZQComponent.h"

class ZQPAnimationObject;
class ZQPObjectAsset;
class ZQSound;
struct b2Fixture;

// While a control is held ("kEventButton": any control press starts, any release ends),
// the owner's body takes the slide's "Collision Shape" instead of its own and the slide
// animation shows. A press while another behaviour holds the owner's own motion (a jump)
// waits until that motion is back. The enabled flag says whether a slide is under way.
class ZQComponentSlide : public ZQComponent {
public:
    ZQComponentSlide() = default;
    ~ZQComponentSlide() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void setOwner(ZQPObject* owner) override;
    void onOwnerStateChanged() override;
    void update(float dt) override;

    void startSlide();
    void endSlide();

    bool isPressed() const { return m_pressed; }
    b2Fixture* slideFixture() const { return m_slideFixture; }

private:
    ZQPObjectAsset* ownerAsset() const;

    b2Fixture* m_slideFixture = nullptr;
    ZQPAnimationObject* m_animation = nullptr;
    bool m_pressed = false;
    ZQSound* m_sound = nullptr;
};
