#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"

namespace cocos2d {
class Node;
}
class b2World;
class ZQBaseModelScreenScene;
class ZQPGameFieldCamera;
class ZQPObject;
class ZQPObjectAssetPowerup;

// What the 2D runtime objects ask of the game field they play on. The game field is a
// screen, above the objects; it implements this and makes itself the current field while
// it is in the running scene, so that objects reach it without knowing screens.
class ZQPGameField {
public:
    // The field in the running scene, or null (UI screens, tests without a field).
    static ZQPGameField* current() { return s_current; }

    virtual b2World* world() const = 0;
    // The node that holds every object of the field.
    virtual ZQPGameFieldCamera* cameraNode() const = 0;
    // The node at the window centre that camera transitions scale and move.
    virtual cocos2d::Node* rootNode() const = 0;
    virtual const std::shared_ptr<ZQBaseModelScreenScene>& worldModel() const = 0;

    // Screen effects: a white flash fading over `seconds`, a shake of the whole field.
    virtual void setFlash(float seconds) = 0;
    virtual void setShake(float seconds) = 0;
    // Powerups are pulled towards the characters while the magnet is on.
    virtual void setMagnetActive(bool active) = 0;
    virtual void destroyEnemiesOnScreen() = 0;
    // Checkpoints, restarts and the end of a level. A checkpoint is the powerup model's,
    // taken at its position in its level section.
    virtual void saveCheckpoint(const cocos2d::Vec2& position, int sectionId, int modelId) = 0;
    virtual void requestRestart(int bits) = 0;
    virtual void activateNextCheckpoint() = 0;
    virtual void finishLevel() = 0;
    // The first active powerup of that type on the field other than `excluded`, or null.
    virtual ZQPObjectAssetPowerup* findActivePowerup(const std::string& typeName,
                                                     const ZQPObjectAssetPowerup* excluded) const = 0;
    // Places an object a spawner made at the spawner's place (its own place without one)
    // and gives it a body.
    virtual void addSpawnedObject(ZQPObject* object, cocos2d::Node* spawner) = 0;
    // Builds the object again under `parent` after the next physics step (a teleport's
    // hand-over), keeping its velocity.
    virtual void queueSpawn(ZQPObject* object, cocos2d::Node* parent, const cocos2d::Vec2& position, float rotation) = 0;
    // Leaves for the screen or world connected to the port of that name.
    virtual void jumpToScreen(const std::string& portName, bool pause, bool rewind, int keepProgress) = 0;
    // A mirror going away leaves the field's list of mirrors.
    virtual void removeMirror(ZQPObject* mirror) = 0;

protected:
    ZQPGameField() = default;
    virtual ~ZQPGameField() { stopBeingCurrent(); }
    // The field entering and leaving the running scene.
    void becomeCurrent() { s_current = this; }
    void stopBeingCurrent() {
        if (s_current == this) s_current = nullptr;
    }

private:
    static inline ZQPGameField* s_current = nullptr;
};
