#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "model/ZQModel.h"

class ZQModelAnimation;
class ZQModelAssetCharacter;
class ZQModelAssetObstacle;
class ZQModelAssetPowerup;
class ZQModelLevelSection;
class ZQModelLinker;
class ZQModelObject;
class ZQModelObjectAssetCharacter;
class ZQModelObjectAssetPowerup;
class ZQModelObjectAssetUnit;
class ZQModelObjectImage;
class ZQModelScreen;
class ZQModelScreenScene;
class ZQModelSpriteContainer;
class ZQNodeScene;
class ZQNodeUI;

// The models of 2D worlds made in code, for the game-field tests and the sample game.
// Sizes and positions are design units; shapes are boxes centred on their object.
namespace zqtest::world {

// Sets the attribute of that name and class; throws std::runtime_error when the model has
// no such attribute.
namespace detail {
// Attributes store values three ways: a setter with a silent flag, a plain setter (model
// references), or the value itself.
template <class A, class V>
auto store(A& attribute, const V& value, int) -> decltype(attribute.setValue(value, true), void()) {
    attribute.setValue(value, true);
}
template <class A, class V>
auto store(A& attribute, const V& value, long) -> decltype(attribute.setValue(value), void()) {
    attribute.setValue(value);
}
template <class A, class V>
void store(A& attribute, const V& value, ...) {
    attribute.mutableValue() = value;
}
}  // namespace detail

template <class A, class V>
void set(ZQModel& model, const std::string& name, const V& value) {
    A* attribute = model.exactAttribute<A>(name);
    if (!attribute) throw std::runtime_error(model.name() + " has no attribute " + name);
    detail::store(*attribute, value, 0);
}

// An image sequence of one frame of that size (drawn only once an atlas holds the frame).
std::shared_ptr<ZQModelSpriteContainer> picture(const std::string& name, const cocos2d::Size& size);

// An animation whose one frame is an image of the container (none: no frame), looping.
std::shared_ptr<ZQModelAnimation> animation(const std::string& name,
                                            const std::shared_ptr<ZQModelSpriteContainer>& picture = nullptr,
                                            const cocos2d::Vec2& scale = cocos2d::Vec2(1.0f, 1.0f));

// The movement of a character, as its gameplay-settings component gives it.
struct CharacterMovement {
    // Metres per second; 9 keeps pace with a camera at game speed 3 (180 units a second).
    cocos2d::Vec2 maxSpeed{9.0f, 0.0f};
    cocos2d::Vec2 jumpForce{0.0f, 10.0f};
    float jumpTimeout = 0.25f;
    float jumpCounter = 0.0f;
    bool jumpFromGround = true;
    bool forcedMovement = true;
    bool directMovement = false;
    bool fixedRotation = true;
    cocos2d::Vec2 airDrag{1.0f, 1.0f};
    float platformFriction = 1.0f;
    int lives = 0;  // a health component with that many lives when above 0
    float gameOverDelay = 1.0f;  // the character asset's "Game Over Delay", seconds
};

std::shared_ptr<ZQModelAssetCharacter> characterAsset(const std::string& name, const cocos2d::Size& box,
                                                      const CharacterMovement& movement,
                                                      const std::shared_ptr<ZQModelAnimation>& look);
std::shared_ptr<ZQModelAssetObstacle> obstacleAsset(const std::string& name, const cocos2d::Size& box,
                                                    const std::shared_ptr<ZQModelAnimation>& look);
// A powerup of that "Powerup Type" that always appears.
std::shared_ptr<ZQModelAssetPowerup> powerupAsset(const std::string& name, const std::string& type,
                                                  const cocos2d::Size& box, const std::shared_ptr<ZQModelAnimation>& look,
                                                  int rewardCoins, float duration);

std::shared_ptr<ZQModelObjectAssetCharacter> characterObject(const std::shared_ptr<ZQModelAssetCharacter>& asset,
                                                              const cocos2d::Vec2& position);
std::shared_ptr<ZQModelObjectAssetPowerup> powerupObject(const std::shared_ptr<ZQModelAssetPowerup>& asset,
                                                          const cocos2d::Vec2& position);

// A unit: its "Object Type" first (which presets the rest), then the others as given.
struct UnitKind {
    std::string objectType = "kPlatformObjectType";
    std::string movementType = "kMovementLinear";
    std::string collisionType = "kCharacterCollision";
    std::string destroyType = "kDestroyNo";
    cocos2d::Vec2 linearVelocity;
    std::string wakeUp;        // a wake-up component when not empty
    float wakeupDistance = 0.0f;
    std::string sleep = "kNoSleep";
    float sleepDistance = 0.0f;
    std::string spawnAction;   // a spawner component when not empty
    float spawnRate = 1.0f;
};
std::shared_ptr<ZQModelObjectAssetUnit> unitObject(const std::shared_ptr<ZQModelAssetObstacle>& asset,
                                                   const cocos2d::Vec2& position, const cocos2d::Vec2& scale,
                                                   const UnitKind& kind);

// A level section of that width, eligible from `start` on (with no end).
std::shared_ptr<ZQModelLevelSection> section(const std::string& name, float width, bool initial, float start = 0.0f,
                                             float cooldown = 0.0f);
std::shared_ptr<ZQModelLinker> linker(const std::shared_ptr<ZQModelObject>& a, const std::shared_ptr<ZQModelObject>& b,
                                      float speed, float torque, bool buttonActivated);

// The world's play: gravity, speeds, the object frame and its edge states (top, right,
// bottom, left: 0 follows, 1 blocks, 2 kills), deletion thresholds.
struct WorldPlay {
    cocos2d::Vec2 gravity{0.0f, -50.0f};
    float gameSpeedMin = 3.0f;
    float gameSpeedMax = 3.0f;
    float speedIncrease = 0.0f;
    float scoreMultiplier = 1.0f;
    float cameraSmooth = 1.0f;
    cocos2d::Rect frame{0.2f, 0.2f, 0.6f, 0.6f};
    int edges[4] = {0, 0, 0, 0};
    float backThreshold = 300.0f;
    float sidesThreshold = 550.0f;
};
std::shared_ptr<ZQModelScreenScene> worldScreen(const std::string& key, const WorldPlay& play);

// Nodes of the node graph: a world node holding the world's screen, a UI node holding a
// screen, and an output port of a node leading to another node's "Load".
std::shared_ptr<ZQNodeScene> worldNode(const std::shared_ptr<ZQModelScreenScene>& screen);
std::shared_ptr<ZQNodeUI> uiNode(const std::shared_ptr<ZQModelScreen>& screen);
void connect(ZQModel& from, const std::string& port, ZQModel& toNode);

}  // namespace zqtest::world
