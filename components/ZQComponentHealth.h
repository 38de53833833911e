#pragma once

#include <cstdint>
#include <memory>

#include "scene3d/ZQComponent.h"

class ZQPAnimationObject;
class ZQPObjectAsset;

// Hit points of a 2D asset. Each counted hit makes the owner invulnerable for the hit's
// protection time (measured on the monotonic system clock, so it runs on while the game is
// paused), plays "Taking Damage Sound" and shows "Taking Damage Anim." as the owner's
// highest-priority animation state until the animation has run once; the hit that brings
// the health to 0 starts "Death Delay", after which the owner is asked to die.
class ZQComponentHealth : public ZQComponent {
public:
    static constexpr int kStatePriority = 0;

    ZQComponentHealth() = default;
    ~ZQComponentHealth() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void setOwner(ZQPObject* owner) override;
    void onOwnerStateChanged() override;
    void update(float dt) override;

    // Whether the hit counted: refused at no health left and inside the protection window.
    bool takeDamage(int amount, float protectionSeconds);
    void onDamageAnimationFinished();

    int health() const { return m_health; }
    bool isDying() const { return m_dying; }
    ZQPAnimationObject* animation() const { return m_animation; }

private:
    ZQPObjectAsset* ownerAsset() const;

    ZQPAnimationObject* m_animation = nullptr;
    int m_health = 0;
    bool m_dying = false;
    bool m_damaged = false;
    float m_deathTimer = 0.0f;
    int64_t m_protectedUntil = 0;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
