#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenScene.h"
#include "services/ZQScoreStore.h"
#include "tests/shell/ZQScreenTestBase.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqtest {

// A 2D world played headless (a 480 x 320 window): a world screen with an initial section
// that holds a character standing on a long ground platform. Tests add sections and
// objects, then play() puts the world's game field on screen through the navigator and
// runs its first frame. Design units; the ground's top is at y = 100.
class ZQFieldTestBase : public ZQUiScreenTestBase {
protected:
    static constexpr float kGroundTop = 100.0f;
    static constexpr float kCharacterX = 150.0f;
    static constexpr float kCharacterSize = 40.0f;

    void SetUp() override {
        ZQUiScreenTestBase::SetUp();
        zqSrand(1);
        ZQScoreStore::getInstance().clearAll();
        node.reset();
        hero.reset();
        field = nullptr;
        ZQScoreStore::getInstance().setWorldNameSource([] { return ZQPScreenNavigator::getInstance().currentWorld(); });
        world = world::worldScreen("World", play);
        initial = world::section("Start", 1000.0f, true);
        world->addChild(initial, true);
        ground = world::obstacleAsset("Ground", cocos2d::Size(2000.0f, 40.0f), world::animation("Ground Look"));
    }
    void TearDown() override {
        director->replaceScene(cocos2d::Scene::create());
        runFrames(1);
        ZQPInputController::destroyInstance();
        ZQGameFieldSettings::getInstance()->resetSaveDepth();
        ZQScoreStore::getInstance().setWorldNameSource(nullptr);
        ZQScoreStore::getInstance().clearAll();
        ZQUiScreenTestBase::TearDown();
    }

    // A world whose camera stands still (game speed 0): what moves, a test moves.
    static void holdStill(ZQModelScreenScene& screen) {
        world::set<ZQAttributeFloat>(screen, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(screen, "Game Speed Max", 0.0f);
    }
    // A character that does not move by itself.
    static world::CharacterMovement standingStill() {
        world::CharacterMovement still;
        still.maxSpeed = cocos2d::Vec2(0.0f, 0.0f);
        return still;
    }

    // The ground under the start, and the character on it, in the initial section.
    void addGroundAndCharacter(const world::CharacterMovement& movement = world::CharacterMovement()) {
        initial->addChild(world::unitObject(ground, cocos2d::Vec2(1000.0f, kGroundTop - 20.0f), cocos2d::Vec2(1, 1),
                                            world::UnitKind()),
                          true);
        hero = world::characterAsset("Hero", cocos2d::Size(kCharacterSize, kCharacterSize), movement,
                                     world::animation("Hero Look"));
        initial->addChild(world::characterObject(hero, cocos2d::Vec2(kCharacterX, kGroundTop + kCharacterSize / 2.0f)),
                          true);
    }

    // Registers the world (with its node, made unless a test made one), enters it and runs
    // the field's first frame.
    ZQPScreenScene* playWorld() {
        if (!node) node = world::worldNode(world);
        ZQModelController::getInstance()->addModel(node);
        if (hero) ZQModelController::getInstance()->addModel(hero);
        ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
        if (!navigator.enterWorldOf(node)) return nullptr;
        cocos2d::Scene* sceneOfField = navigator.getScene();
        if (!sceneOfField) return nullptr;
        director->replaceScene(sceneOfField);
        runFrames(1);
        field = navigator.getGameField();
        return field;
    }

    ZQPObjectAssetCharacter* character() const {
        const auto& characters = ZQPInputController::getInstance()->characters();
        return characters.empty() ? nullptr : dynamic_cast<ZQPObjectAssetCharacter*>(characters.front());
    }
    // A key of the window's keyboard going down or up, delivered as the engine delivers it.
    void keyEvent(cocos2d::EventKeyboard::KeyCode code, bool down) {
        cocos2d::EventKeyboard event(code, down);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void tapKey(cocos2d::EventKeyboard::KeyCode code) {
        keyEvent(code, true);
        keyEvent(code, false);
    }
    // The object's behaviours of that class, in its list's order.
    template <class C>
    static std::vector<C*> behavioursOf(const ZQPObject* object) {
        std::vector<C*> found;
        for (ZQComponent* behaviour : object->behavioursCopy())
            if (auto* typed = dynamic_cast<C*>(behaviour)) found.push_back(typed);
        return found;
    }
    // The field's objects built from that model, directly under the camera node.
    std::vector<ZQPObject*> objectsOf(const std::shared_ptr<ZQModel>& model) const {
        std::vector<ZQPObject*> found;
        for (cocos2d::Node* child : field->cameraNode()->getChildren())
            if (auto* object = dynamic_cast<ZQPObject*>(child); object && object->getTag() == model->id())
                found.push_back(object);
        return found;
    }

    world::WorldPlay play;
    std::shared_ptr<ZQModelScreenScene> world;
    std::shared_ptr<ZQModelLevelSection> initial;
    std::shared_ptr<ZQModelAssetObstacle> ground;
    std::shared_ptr<ZQModelAssetCharacter> hero;
    std::shared_ptr<ZQNodeScene> node;
    ZQPScreenScene* field = nullptr;
};

}  // namespace zqtest
