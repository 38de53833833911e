/*
 * Assembles 2D worlds from models, from the smallest part upwards. A picture feeds an animation,
 * the animation gives an asset its look, and a placed object refers to that asset. Sections and
 * linkers describe the level, a screen holds the world's play settings, and nodes wrap screens so
 * that connect can join them into a graph. Most attributes go through set, which throws when the
 * name or class does not match, so a wrong name stops the test at once. Placing objects in
 * sections and sections in screens is left to the caller.
 */
#include "tests/support/ZQWorldBuilder.h"

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentWakeup.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQAttributeObject.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"

namespace zqtest::world {

// The sprite and its container share one name, and both size attributes get the same value, so
// frame and source image agree in size.
std::shared_ptr<ZQModelSpriteContainer> picture(const std::string& name, const cocos2d::Size& size) {
    auto sprite = ZQModelSprite::create(name);
    set<ZQAttributeSize>(*sprite, "Size", size);
    set<ZQAttributeSize>(*sprite, "SourceSize", size);
    auto container = ZQModelSpriteContainer::create(name);
    container->addChild(sprite, true);
    return container;
}

// The parameter `picture` hides the function of the same name inside this body. The frame's name
// comes from the animation's: "Run" gets an image called "Run Frame".
std::shared_ptr<ZQModelAnimation> animation(const std::string& name,
                                            const std::shared_ptr<ZQModelSpriteContainer>& picture,
                                            const cocos2d::Vec2& scale) {
    auto model = ZQModelAnimation::create(name);
    model->setDuration(1.0f);
    model->setLoop(true);
    // A null picture leaves an animation with no frames that still lasts one second and loops.
    if (picture) {
        auto image = ZQModelObjectImage::create(name + " Frame");
        image->setImage(picture);
        image->setStickToEdge(false);
        image->setScale(scale);
        model->addChild(image, true);
    }
    return model;
}

// Splits the movement over several models: the game-over delay goes on the asset itself, the
// motion values on a gameplay-settings child, and the lives on an optional health child.
std::shared_ptr<ZQModelAssetCharacter> characterAsset(const std::string& name, const cocos2d::Size& box,
                                                      const CharacterMovement& movement,
                                                      const std::shared_ptr<ZQModelAnimation>& look) {
    auto asset = ZQModelAssetCharacter::create(name);
    set<ZQAttributeAnimation>(*asset, "Default Animation", look);
    // The explicit std::string makes the template deduce a string instead of a character array.
    set<ZQAttributeStringList>(*asset, "Purchase Method", std::string("kFree"));
    set<ZQAttributeFloat>(*asset, "Game Over Delay", movement.gameOverDelay);
    // The zero vector keeps the box centred on the object.
    asset->setCollisionBox(box, cocos2d::Vec2::ZERO);
    auto settings = ZQModelComponentCharacterGameplaySettings::create();
    set<ZQAttributePoint>(*settings, "Max Speed", movement.maxSpeed);
    set<ZQAttributePoint>(*settings, "Jump Force", movement.jumpForce);
    // Bounce is fixed at zero, as CharacterMovement has no field for it.
    set<ZQAttributePoint>(*settings, "Bounce Force", cocos2d::Vec2::ZERO);
    set<ZQAttributeFloat>(*settings, "Jump Timeout", movement.jumpTimeout);
    set<ZQAttributeFloat>(*settings, "Jump Counter", movement.jumpCounter);
    set<ZQAttributeBool>(*settings, "Jump From Ground", movement.jumpFromGround);
    set<ZQAttributeBool>(*settings, "Forced Movement", movement.forcedMovement);
    set<ZQAttributeBool>(*settings, "Direct Movement", movement.directMovement);
    set<ZQAttributeBool>(*settings, "Fixed Rotation", movement.fixedRotation);
    set<ZQAttributePoint>(*settings, "Air Drag", movement.airDrag);
    set<ZQAttributeFloat>(*settings, "Platform Friction", movement.platformFriction);
    asset->addChild(settings, true);
    // With lives at 0, the default, the character has no health component at all, rather than one
    // holding zero lives.
    if (movement.lives > 0) {
        auto health = ZQModelComponentHealth::create();
        set<ZQAttributeFloat>(*health, "Lives", static_cast<float>(movement.lives));
        asset->addChild(health, true);
    }
    return asset;
}

// Obstacles and powerups take their look in "Idle Animation", whereas characters use "Default
// Animation"; set throws if the two are mixed up on a class that lacks the name.
std::shared_ptr<ZQModelAssetObstacle> obstacleAsset(const std::string& name, const cocos2d::Size& box,
                                                    const std::shared_ptr<ZQModelAnimation>& look) {
    auto asset = ZQModelAssetObstacle::create(name);
    set<ZQAttributeAnimation>(*asset, "Idle Animation", look);
    asset->setCollisionBox(box, cocos2d::Vec2::ZERO);
    return asset;
}

std::shared_ptr<ZQModelAssetPowerup> powerupAsset(const std::string& name, const std::string& type,
                                                  const cocos2d::Size& box, const std::shared_ptr<ZQModelAnimation>& look,
                                                  int rewardCoins, float duration) {
    auto asset = ZQModelAssetPowerup::create(name);
    set<ZQAttributeAnimation>(*asset, "Idle Animation", look);
    set<ZQAttributeStringList>(*asset, "Powerup Type", type);
    // The count is an int for callers, but the attribute holds a float.
    set<ZQAttributeFloat>(*asset, "Reward Coins", static_cast<float>(rewardCoins));
    set<ZQAttributeFloat>(*asset, "Duration", duration);
    set<ZQAttributeFloat>(*asset, "Appearance Chance", 100.0f);
    asset->setCollisionBox(box, cocos2d::Vec2::ZERO);
    return asset;
}

// Places an existing asset, which must not be null because its name is read first: "Hero" becomes
// "Hero Placed". Several objects can refer to the same asset, so a later change to that asset
// concerns all of them.
std::shared_ptr<ZQModelObjectAssetCharacter> characterObject(const std::shared_ptr<ZQModelAssetCharacter>& asset,
                                                              const cocos2d::Vec2& position) {
    auto object = ZQModelObjectAssetCharacter::create(asset->name() + " Placed");
    object->setAsset(asset);
    object->setPosition(position);
    return object;
}

std::shared_ptr<ZQModelObjectAssetPowerup> powerupObject(const std::shared_ptr<ZQModelAssetPowerup>& asset,
                                                          const cocos2d::Vec2& position) {
    auto object = ZQModelObjectAssetPowerup::create(asset->name() + " Placed");
    object->setAsset(asset);
    object->setPosition(position);
    return object;
}

// Builds the unit in a fixed order: asset and placement, then the object type, then the values
// that refine it, and last the optional wake-up and spawner parts.
std::shared_ptr<ZQModelObjectAssetUnit> unitObject(const std::shared_ptr<ZQModelAssetObstacle>& asset,
                                                   const cocos2d::Vec2& position, const cocos2d::Vec2& scale,
                                                   const UnitKind& kind) {
    auto unit = ZQModelObjectAssetUnit::create(asset->name() + " Placed");
    unit->setAsset(asset);
    unit->setPosition(position);
    unit->setScale(scale);
    // Must stay ahead of the setters below. Setting the type presets movement, collision and
    // destroy behaviour, so doing it later would replace the values the caller chose.
    set<ZQAttributeStringList>(*unit, "Object Type", kind.objectType);
    unit->setMovementType(kind.movementType);
    unit->setCollisionType(kind.collisionType);
    unit->setDestroyType(kind.destroyType);
    unit->setLinearVelocity(kind.linearVelocity);
    // The wake-up text switches the whole component on. When it is empty, the sleep mode and both
    // distances in `kind` are ignored.
    if (!kind.wakeUp.empty()) {
        auto wakeup = ZQModelComponentWakeup::create();
        set<ZQAttributeStringList>(*wakeup, "Wake Up", kind.wakeUp);
        set<ZQAttributeFloat>(*wakeup, "Wakeup Distance", kind.wakeupDistance);
        set<ZQAttributeStringList>(*wakeup, "Sleep", kind.sleep);
        set<ZQAttributeFloat>(*wakeup, "Sleep Distance", kind.sleepDistance);
        unit->addChild(wakeup, true);
    }
    // Likewise, a spawn rate has an effect only together with an action; the default UnitKind
    // leaves the spawner untouched.
    if (!kind.spawnAction.empty()) {
        unit->setSpawnerEnabled(true);
        unit->setSpawnAction(kind.spawnAction);
        unit->setSpawnRate(kind.spawnRate);
    }
    return unit;
}

// Returns a section without objects or a parent; the caller adds both.
std::shared_ptr<ZQModelLevelSection> section(const std::string& name, float width, bool initial, float start,
                                             float cooldown) {
    auto model = ZQModelLevelSection::create(name);
    set<ZQAttributeFloat>(*model, "Width", width);
    set<ZQAttributeBool>(*model, "Init Section", initial);
    set<ZQAttributeFloat>(*model, "Start Distance", start);
    // -1 stands for no end, so the section stays eligible at any distance from `start` on.
    set<ZQAttributeFloat>(*model, "End Distance", -1.0f);
    set<ZQAttributeFloat>(*model, "Play Cooldown", cooldown);
    return model;
}

// The linker refers to its two ends through object attributes; they are not added as its children,
// so they still need a place in the world of their own.
std::shared_ptr<ZQModelLinker> linker(const std::shared_ptr<ZQModelObject>& a, const std::shared_ptr<ZQModelObject>& b,
                                      float speed, float torque, bool buttonActivated) {
    auto model = ZQModelLinker::create("Linker");
    set<ZQAttributeObject>(*model, "Object A", a);
    set<ZQAttributeObject>(*model, "Object B", b);
    set<ZQAttributeFloat>(*model, "Speed", speed);
    set<ZQAttributeFloat>(*model, "Torque", torque);
    set<ZQAttributeBool>(*model, "Button Activated", buttonActivated);
    return model;
}

// The key serves as both the model's name and its "Key" attribute, so the two match, and worldNode
// derives the node's name from it.
std::shared_ptr<ZQModelScreenScene> worldScreen(const std::string& key, const WorldPlay& play) {
    auto world = ZQModelScreenScene::create(key);
    set<ZQAttributeString>(*world, "Key", key);
    set<ZQAttributePoint>(*world, "Gravity", play.gravity);
    set<ZQAttributeFloat>(*world, "Game Speed Min", play.gameSpeedMin);
    set<ZQAttributeFloat>(*world, "Game Speed Max", play.gameSpeedMax);
    set<ZQAttributeFloat>(*world, "Speed Increase", play.speedIncrease);
    set<ZQAttributeFloat>(*world, "Score Multiplier", play.scoreMultiplier);
    set<ZQAttributeFloat>(*world, "Camera Smooth", play.cameraSmooth);
    set<ZQAttributeFloat>(*world, "Back Deletion Threshold", play.backThreshold);
    set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", play.sidesThreshold);
    set<ZQAttributeRect>(*world, "Object Frame Rect", play.frame);
    // Attribute names count from 1 and the array from 0: edges[0], the top, goes to "Object Frame
    // State 1" and edges[3], the left, to "Object Frame State 4". The cast does no range check, so
    // the numbers must be valid edge states.
    for (int edge = 0; edge < 4; ++edge)
        set<ZQAttributeFrameEdgeState>(*world, "Object Frame State " + std::to_string(edge + 1),
                                       static_cast<ZQObjectFrameEdgeState>(play.edges[edge]));
    return world;
}

// The screen becomes the node's child, and its name gives the node's: "World" leads to "World
// Node".
std::shared_ptr<ZQNodeScene> worldNode(const std::shared_ptr<ZQModelScreenScene>& screen) {
    auto node = ZQNodeScene::create(screen->name() + " Node");
    node->addChild(screen, true);
    return node;
}

std::shared_ptr<ZQNodeUI> uiNode(const std::shared_ptr<ZQModelScreen>& screen) {
    auto node = ZQNodeUI::create(screen->name() + " Node");
    node->addChild(screen, true);
    return node;
}

// Links an output port of one node to the "Load" port of another. An existing port is reused, so
// only a name the node lacks leads to a new one.
void connect(ZQModel& from, const std::string& port, ZQModel& toNode) {
    ZQBaseAttribute* output = from.attribute(port);
    if (!output) {
        // The new port is tied to `from` through the constructor and gets its connection type
        // before it is connected.
        auto* made = new ZQAttribute(port, &from);
        made->setConnectionType(2, true);
        output = made;
    }
    ZQBaseAttribute* load = toNode.attribute("Load");
    // Unlike the output port, "Load" is not made on demand: a target without it is no loadable
    // node, and the exception names it.
    if (!load) throw std::runtime_error(toNode.name() + " has no Load port");
    output->connect(load, true);
}

}  // namespace zqtest::world
