#pragma once

#include "scene3d/ZQComponent.h"

// Components that act on the placed asset that owns them (on the scene's own compound,
// which has no entity, they do nothing).

// A true input spawns what "Spawn Asset" names: an actor unit asset as a new entity, or
// every entity of a level section, each emitted on "Object".
class ZQComponentSpawner : public ZQComponent {
public:
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
};

// A true input removes the entity at the end of the scene's step.
class ZQComponentRemove : public ZQComponent {
public:
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
};

// Moves the entity "Speed" scene units a step along a direction that turns towards the
// target entity by the fraction "Magnitude" a step.
class ZQComponentAttraction : public ZQComponent {
public:
    ~ZQComponentAttraction() override;
    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onEntity(ZQComponent* sender, ZQBaseAttribute* port, ZQEntityCc* entity) override;

private:
    ZQEntityCc* m_target = nullptr;
    cocos2d::Vec3 m_direction;
    bool m_active = true;
};

// "Game Over" ends the running 3D world once; "Menu Jump" follows the component's
// navigation port (through the screen runner's hook).
class ZQComponentEvent : public ZQComponent {
public:
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
};

// "Spawn Asset" as a model id: decimal digits after optional white space and plus sign, the
// rest ignored; nothing (never an exception) for text without digits, a negative number or
// one beyond 32 bits.
bool zqParseSpawnAsset(const std::string& text, unsigned* id);
