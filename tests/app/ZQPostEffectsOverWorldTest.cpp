// A post-effects component on an entity of a UI screen, as the player shows screens (the
// screen runner, joined by the shell hooks): the entity belongs to no scene of its own, so it
// switches the effects of the world the screen is shown over; on a menu with no world it
// does nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/ZQShellHooks.h"
#include "engine/base/UserDefault.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQPostEffects.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace {

// The screen "Hud" shows the proxy "Glass" of the asset "Lens", whose post-effects
// component (a blur, "Enabled" set) switches on as it starts.
class ZQPostEffectsOverWorldTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ZQModelController::getInstance()->clear();
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        zqInstallShellHooks();
        auto lens = ZQModelAssetUnitActor::create("Lens");
        auto effects = ZQModelComponentPostEffects::create("Effects");
        effects->addChild(ZQModelComponentGaussianBlurEffect::create("Blur"), true);
        static_cast<ZQAttributeBool*>(effects->attribute("Enabled"))->setValue(true, true);
        lens->addChild(effects, true);
        hud = ZQModelScreen::create("Hud");
        static_cast<ZQAttributeString*>(hud->attribute("Key"))->setValue("Hud", true);
        auto glass = ZQModelObjectEntityProxy::create("Glass");
        glass->setAsset(lens);
        auto entity = ZQModelEntityAsset::create();
        entity->setAsset(lens);
        glass->addChild(entity, true);
        hud->addChild(glass, true);
        for (const std::shared_ptr<ZQModel>& model : {std::static_pointer_cast<ZQModel>(lens),
                                                      std::static_pointer_cast<ZQModel>(hud),
                                                      std::static_pointer_cast<ZQModel>(glass)})
            ZQModelController::getInstance()->addModel(model);
    }
    void TearDown() override {
        runner->reset();
        ZQPScreenNavigator::getInstance().reset();
        ZQScene3DHooks::set({});
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        cocos2d::UserDefault::destroyInstance();
        ZQModelController::getInstance()->clear();
        ::unsetenv("ZQ_USER_DATA_DIR");
        ::unsetenv("ZQ_AUDIO_BACKEND");
        HeadlessEngineTest::TearDown();
    }

    // The shown world's effects as "blur on, simple off"; "" before the first switch.
    std::string effectsOfTheWorld() const {
        std::string text;
        for (ZQBaseRenderPass* pass : runner->scene3D()->renderPasses()) {
            if (pass->typeId() != ZQFboPostEffectsPass::staticClassId()) continue;
            for (const ZQBaseFboEffect* effect : static_cast<ZQFboPostEffectsPass*>(pass)->chain()) {
                if (!text.empty()) text += ", ";
                text += effect->typeHash() == ZQGaussianBlurFboEffect::staticTypeHash() ? "blur" : "simple";
                text += effect->enabled ? " on" : " off";
            }
        }
        return text;
    }

    zqtest::TempFolder folder;
    std::shared_ptr<ZQModelScreen> hud;
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
};

TEST_F(ZQPostEffectsOverWorldTest, AUiScreensEntitySwitchesTheEffectsOfTheWorldUnderIt) {
    ASSERT_NE(runner->openModel(hud), nullptr) << "a menu, no world under it";
    runFrames(1);
    EXPECT_EQ(runner->scene3D(), nullptr);

    auto world = ZQModelScene::create("World");
    ZQModelController::getInstance()->addModel(world);
    ASSERT_EQ(runner->openModel(world), world);
    runFrames(1);
    ASSERT_NE(runner->scene3D(), nullptr);
    EXPECT_EQ(effectsOfTheWorld(), "") << "the world starts without effects";

    ASSERT_NE(runner->openModel(hud), nullptr);
    runFrames(1);
    EXPECT_EQ(effectsOfTheWorld(), "blur on, simple off");
}

}  // namespace
