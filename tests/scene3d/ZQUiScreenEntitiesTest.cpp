// 3D entity assets on a UI screen shown over a world: the entity proxies of the screen's
// model (placed, started, following their object's keyframe animation), the entities the
// screen makes by asset name (joining its objects at the next update, leaving once marked
// removed), and the script calls that reach them: Ui.find, Ui.create, Ui.camera and
// Entity.camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelAssetUnitActorUi.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptHooks.h"
#include "tests/scene3d/ZQUiOverWorld.h"
#include "tests/script/ZQScene3DScriptFixture.h"

namespace {

// The world of the script fixture with the screen "Shelf" shown over it: the proxy
// "Statue" at (100, 80) shows the unit actor "Trophy", whose script logs its start; once
// the screen shows (no opening frames), its x moves by 60 over one second. Globals: ui
// the screen, statue the proxy's entity.
class ZQUiScreenEntitiesTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        ui = std::make_unique<zqtest::UiOverWorld>(folder.path());
        trophy = registered(ZQModelAssetUnitActor::create("Trophy"));
        zqtest::makeScriptModel("Trophy Script", "function start() { log('trophy on show'); }", trophy);
        shelf = zqtest::UiOverWorld::screenModel("Shelf");
        static_cast<ZQAttributeInt*>(shelf->attribute("Open Animation Frames"))->setValue(0, true);
        proxy = zqtest::UiOverWorld::add(*shelf, ZQModelObjectEntityProxy::create("Statue"));
        proxy->setPosition(cocos2d::Vec2(100, 80));
        proxy->setAsset(trophy);
        auto entity = ZQModelEntityAsset::create();
        entity->setAsset(trophy);
        proxy->addChild(entity, true);
        auto slide = std::make_unique<ZQAnimationCurve>();
        slide->addPoint(0.0f, 0.0f, false);
        slide->addPoint(60.0f, 1.0f, false);
        proxy->exactAttribute<ZQAttributePoint>("Position")->setAnimationCurves({slide.release(), nullptr}, 1);
    }
    void TearDown() override {
        ZQScriptHooks::set({});
        screen = nullptr;
        Scene3DScriptTest::TearDown();
        ui.reset();
    }
    template <class M>
    static std::shared_ptr<M> registered(std::shared_ptr<M> model) {
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    // Opens the world, shows the screen over it and names the globals.
    void showShelf() {
        open();
        screen = zqtest::UiOverWorld::show(*world, shelf);
        ASSERT_NE(screen, nullptr);
        ZQScriptHooks hooks;
        hooks.runningUiObject = [this] { return screen->scriptObject(); };
        ZQScriptHooks::set(hooks);
        JSContext* cx = host()->getContext();
        JS::RootedObject global(cx, host()->getGlobal());
        JS::RootedValue uiObject(cx, JS::ObjectValue(*screen->scriptObject()));
        ASSERT_TRUE(JS_SetProperty(cx, global, "ui", uiObject));
        statue = dynamic_cast<ZQEntityAssetCc*>(screen->findObjects("Statue").front());
        ASSERT_NE(statue, nullptr);
        JS::RootedValue statueObject(cx, JS::ObjectValue(*statue->getJsObject()));
        ASSERT_TRUE(JS_SetProperty(cx, global, "statue", statueObject));
    }
    bool listed(const cocos2d::Node* node) const {
        return std::find(screen->objects().begin(), screen->objects().end(), node) != screen->objects().end();
    }

    std::unique_ptr<zqtest::UiOverWorld> ui;
    std::shared_ptr<ZQModelAssetUnitActor> trophy;
    std::shared_ptr<ZQModelScreen> shelf;
    std::shared_ptr<ZQModelObjectEntityProxy> proxy;
    ZQPScreenUi* screen = nullptr;
    ZQEntityAssetCc* statue = nullptr;
};

TEST_F(ZQUiScreenEntitiesTest, AProxyStandsOnTheScreenStartedAndFollowsItsObjectsAnimation) {
    showShelf();
    EXPECT_EQ(statue->getParent(), screen->uiLayer());
    EXPECT_EQ(statue->getCameraMask(), ZQPScreenUi::kUiCameraMask);
    EXPECT_EQ(statue->screenScene(), nullptr);
    EXPECT_TRUE(listed(statue));
    EXPECT_TRUE(logged("trophy on show"));
    EXPECT_EQ(statue->getPosition(), cocos2d::Vec2(100, 80));
    // Moved by other code meanwhile: the displacement stays while the animation plays.
    statue->setPositionY(statue->getPositionY() + 15.0f);
    steps(90);
    EXPECT_NEAR(statue->getPositionX(), 160.0f, 0.01f);
    EXPECT_NEAR(statue->getPositionY(), 95.0f, 0.01f);
}

TEST_F(ZQUiScreenEntitiesTest, EntitiesMadeByNameJoinAtTheNextUpdateAndLeaveOnceRemoved) {
    registered(ZQModelAssetUnitActorUi::create("Badge"));
    showShelf();
    struct Case {
        const char* name;
        bool made;
    } cases[] = {{"Trophy", true}, {"Badge", true}, {"Hero", false}, {"Nobody", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQEntityAssetCc* made = screen->createEntityByName(c.name, nullptr);
        ASSERT_EQ(made != nullptr, c.made);
        if (!made) continue;
        EXPECT_EQ(made->getParent(), screen->uiLayer());
        EXPECT_EQ(made->getCameraMask(), ZQPScreenUi::kUiCameraMask);
        EXPECT_EQ(screen->findObjects(c.name).size(), 1u);
        EXPECT_FALSE(listed(made));
        steps(1);
        EXPECT_TRUE(listed(made));
        made->retain();
        made->remove();
        steps(1);
        EXPECT_FALSE(listed(made));
        EXPECT_TRUE(screen->findObjects(c.name).empty());
        EXPECT_EQ(made->getParent(), nullptr);
        made->release();
    }
}

TEST_F(ZQUiScreenEntitiesTest, ScriptsFindCreateAndSeeTheScreensEntitiesThroughItsCamera) {
    showShelf();
    struct Case {
        const char* expression;
        const char* outcome;
    } cases[] = {
        {"ui.find('Statue').length", "value: 1"},
        {"ui.find('Statue')[0] === statue", "value: true"},
        {"ui.camera() === ui.camera()", "value: true"},
        {"ui.camera() instanceof Camera", "value: true"},
        {"statue.camera() === ui.camera()", "value: true"},
        {"scene.findFirst('Crate').camera() === scene.camera()", "value: true"},
        {"(made = ui.create('Trophy'), made instanceof Entity)", "value: true"},
        {"made.camera() === ui.camera()", "value: true"},
        {"(held = ui.create('Trophy', statue), held.parent() === statue)", "value: true"},
        {"ui.create('Nobody')", "error: Asset not found"},
        {"ui.create('Trophy', 5)", "error: expecting Entity parent argument"},
        {"ui.create()", "error: expecting 1 or 2 arguments - Name of asset that can be created and optional parent"},
        {"ui.camera(1)", "error: expecting 0 arguments"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.expression), c.outcome) << c.expression;
    EXPECT_EQ(screen->findObjects("Trophy").size(), 2u);
}

}  // namespace
