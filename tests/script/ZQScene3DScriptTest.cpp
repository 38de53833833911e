// The script classes of the 3D scene (Scene, Entity, EntityModel, Camera, ScenePath and
// the generic Component and Asset Model) through the real host on a headless world: a
// table of calls with their results and exact error texts
// (tests/script/data/scene3d-cases.txt), then what the calls do to the world.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaHooks.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptCaseRows.h"
#include "tests/script/ZQScene3DScriptFixture.h"

namespace {

using cocos2d::Vec3;

// Runs script expressions against a live 3D world and checks both the text that run() gives back
// ("value: ..." or "error: ...") and the C++ objects behind it. Each test calls open() before its
// first run(), because the global "scene" exists only from then on; models a test adds itself are
// placed before open(). Names assigned in one expression, such as c, h or k, stay script globals,
// so later expressions build on earlier ones and their order matters. Creating, cloning, removing
// and restarting take full effect at the next step, which is why steps(1) stands between such a
// call and its check.
class ZQScene3DScriptTest : public zqtest::Scene3DScriptTest {
protected:
    // Gives the first entity of that name, or null when there is none. Several callers use the
    // result at once, so the name must belong to an entity already attached to the world.
    ZQEntityCc* named(const std::string& name) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->getName() == name) return entity;
        return nullptr;
    }
    // The tolerance is in world units. A script unit is 50 of them, so 1e-3 here is 0.00002 of a
    // script unit.
    static bool near(const Vec3& a, const Vec3& b) { return a.distance(b) < 1e-3f; }
};

TEST_F(ZQScene3DScriptTest, EveryCallGivesItsResultOrItsText) {
    open();
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_SCENE3D_SCRIPT_CASES);
    // Without this an unreadable or empty table would run no rows and still pass.
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_SCENE3D_SCRIPT_CASES;
    // The rows share one world and one set of script globals, so a row can depend on what the rows
    // before it left behind.
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
}

TEST_F(ZQScene3DScriptTest, EntitiesMovedByScriptsKeepScriptUnitsAndTheirPlaceInTheWorld) {
    open();
    // The trailing 0 makes the outcome "value: 0" whatever setPosition itself returns, while an
    // exception would still show as an error text.
    EXPECT_EQ(run("(c = scene.findFirst('Crate'), c.setPosition(1, 2, 3), 0)"), "value: 0");
    // Script positions are multiplied by 50 on their way to the node: (1, 2, 3) becomes (50, 100,
    // 150).
    EXPECT_TRUE(near(named("Crate")->getPosition3D(), Vec3(50, 100, 150)));
    // Cloned under a moved parent, the clone stays where the source is in the world.
    EXPECT_EQ(run("(h = scene.findFirst('Hero'), h.setPosition(10, 0, 0), k = scene.clone(c, h), 0)"), "value: 0");
    steps(1);  // the clone joins at the next step
    // Crate stands at world x 1 and Hero at 10, so the clone's local x is 1 - 10 = -9. Hero's z is
    // 0, which leaves the world z at 3.
    EXPECT_EQ(run("[k.parent() === h, k.position().x, k.worldPosition().x, k.worldPosition().z]"),
              "value: [true,-9,1,3]");
    // Re-parented back under the scene root, still in place.
    EXPECT_EQ(run("(scene.addChild(k), [k.parent(), k.worldPosition().x, k.position().x])"), "value: [null,1,1]");
    // Under another entity by Entity.addChild, likewise.
    EXPECT_EQ(run("(h.addChild(c), [c.parent() === h, c.position().x, c.worldPosition().x])"), "value: [true,-9,1]");
    EXPECT_EQ(run("h.children().indexOf(c) >= 0"), "value: true");
    // c is a child of h by now, so taking h as its child would close a loop in the tree. The error
    // text is compared letter for letter, spelling included.
    EXPECT_EQ(run("c.addChild(h)"), "error: self paranting is not allowed");
    // setWorldPosition lands the point in the world whatever the parent.
    EXPECT_EQ(run("(c.setWorldPosition(4, 5, 6), [c.worldPosition().x, c.worldPosition().y, c.position().x])"),
              "value: [4,5,-6]");
}

TEST_F(ZQScene3DScriptTest, CreatedEntitiesJoinTheirSectionAndRemovedOnesLetGoOfTheirObjects) {
    open();
    EXPECT_EQ(run("(r = scene.findFirst('Rock'), [r.levelName(), r.level() instanceof LevelSector])"),
              "value: [\"One\",true]");
    EXPECT_EQ(run("(made = scene.create('Crate', r.level()), made.levelName())"), "value: \"One\"");
    EXPECT_EQ(run("(g = scene.createGlobal('Crate'), g.levelName())"), "value: \"\"");
    // An entity passed in place of a section stands for the section it is in.
    EXPECT_EQ(run("scene.create('Crate', r).levelName()"), "value: \"One\"");
    EXPECT_EQ(run("scene.find('Crate').length"), "value: 1");  // the new ones join at the next step
    steps(1);
    // The original and the three created above: 1 + 3 = 4.
    EXPECT_EQ(run("scene.find('Crate').length"), "value: 4");
    // remove() only marks the entity for the next step; until then it still answers as present.
    EXPECT_EQ(run("(g.remove(), g.isRemoved())"), "value: false");
    steps(1);
    EXPECT_EQ(run("[g.isRemoved(), scene.find('Crate').length]"), "value: [true,3]");
    // A removed entity answers in different ways: position() throws, model() gives null, and
    // clone() has its own text for it.
    EXPECT_EQ(run("g.position()"), "error: null reference");
    EXPECT_EQ(run("g.model()"), "value: null");
    EXPECT_EQ(run("scene.clone(g)"), "error: 1st argument - entity to clone is removed");
    // A section that has been dropped cannot take entities.
    EXPECT_EQ(run("(level = r.level(), scene.purgeLevel(), scene.create('Crate', level))"), "error: null reference");
}

TEST_F(ZQScene3DScriptTest, LevelSectionsAreAddedAtOnceOrQueuedAndMutedOnesAreSkipped) {
    open();
    ZQScenePath* path = world->scenePath();
    // Later counts are compared with this one, so the test doesn't depend on how many sections the
    // start lays.
    const size_t laid = path->sectors().size();
    EXPECT_EQ(run("scene.addLevel('Two')"), "value: true");
    EXPECT_EQ(path->queuedSections().size(), 1u);
    EXPECT_EQ(run("scene.addLevel('Two', false)"), "value: true");
    // Passing false lays the section at once. The count grows by exactly one, so the section
    // queued before it is still waiting.
    EXPECT_EQ(path->sectors().size(), laid + 1);
    // The result is true even though nothing is laid, for a muted section as for an unknown name
    // below. A script can't tell from it whether the path grew.
    EXPECT_EQ(run("scene.addLevel('Quiet', false)"), "value: true");
    EXPECT_EQ(path->sectors().size(), laid + 1);
    EXPECT_TRUE(logged("[ZQScenePath] level section 'Quiet' is muted, adding skipped"));
    EXPECT_EQ(run("scene.addLevel('Nowhere', false)"), "value: true");
    EXPECT_EQ(path->sectors().size(), laid + 1);
    EXPECT_EQ(run("scene.purgeLevel()"), "value: true");
    // One purge takes off one section: laid + 1 goes back to laid.
    EXPECT_EQ(path->sectors().size(), laid);
}

TEST_F(ZQScene3DScriptTest, SceneStateReachesTheScreen) {
    open();
    EXPECT_EQ(run("(scene.setPause(true), scene.isPaused())"), "value: true");
    EXPECT_TRUE(world->isPaused());
    EXPECT_EQ(run("scene.setPause(false)"), "value: true");
    EXPECT_EQ(run("(scene.setSpeed(3), 0)"), "value: 0");
    EXPECT_FLOAT_EQ(world->speed(), 3.0f);
    EXPECT_EQ(run("scene.setBackgroundColor(51, 0, 255)"), "value: true");
    // Colour channels are divided by 255: 51 / 255 = 0.2 and 255 / 255 = 1. Reading the colour
    // back must return the same whole numbers.
    EXPECT_FLOAT_EQ(world->backgroundColor().r, 0.2f);
    EXPECT_FLOAT_EQ(world->backgroundColor().b, 1.0f);
    EXPECT_EQ(run("scene.backgroundColor()"), "value: {\"r\":51,\"g\":0,\"b\":255}");
    EXPECT_EQ(run("(c = scene.camera(), c.setPositionFollow('Game Path'), 0)"), "value: 0");
    EXPECT_EQ(world->camera()->positionFollow(), ZQEntityCameraCc::kFollowPath);
    // An unknown mode name raises no error and leaves the mode set before it.
    EXPECT_EQ(run("(c.setPositionFollow('Sideways'), 0)"), "value: 0");
    EXPECT_EQ(world->camera()->positionFollow(), ZQEntityCameraCc::kFollowPath);
    EXPECT_EQ(run("(c.setPosition(1, 2, 3), 0)"), "value: 0");
    EXPECT_TRUE(near(world->camera()->getPosition3D(), Vec3(50, 100, 150)));
}

TEST_F(ZQScene3DScriptTest, ScreenAndWorldConvertBothWays) {
    open();
    steps(1);
    // The point is taken at depth 0.5 and projected back. Rounding absorbs the float error of the
    // two conversions.
    EXPECT_EQ(run("(k = scene.camera(), p = k.screenToWorld(100, 80, 0.5), s = k.worldToScreen(p.x, p.y, p.z),"
                  " [Math.round(s.x), Math.round(s.y)])"),
              "value: [100,80]");
    // Uses k from the expression above. The direction must have length 1; scaling by 1000 before
    // rounding checks that to about three decimals.
    EXPECT_EQ(run("(r = k.screenRay({x: 240, y: 160}), Math.round(1000 * Math.hypot(r.direction.x, r.direction.y,"
                  " r.direction.z)))"),
              "value: 1000");
    // The scene's own conversions meet on the path's plane.
    EXPECT_EQ(run("(w = scene.screenToWorld(240, 200), v = scene.worldToScreen(w.x, w.y, w.z),"
                  " [Math.round(v.x), Math.round(v.y)])"),
              "value: [240,200]");
}

// An "Asset Model" object (as a script gets one from an attribute) names what to create.
TEST_F(ZQScene3DScriptTest, AnAssetModelObjectNamesWhatToCreate) {
    open();
    std::shared_ptr<ZQModel> crate;
    for (const auto& asset : ZQModelController::getInstance()->modelsOfType<ZQModelAssetUnitActor>())
        if (asset->name() == "Crate") crate = asset;
    ASSERT_TRUE(crate);
    JSContext* cx = host()->getContext();
    JS::RootedObject global(cx, host()->getGlobal());
    // The wrapper is rooted because setting a property can start a garbage collection, which could
    // otherwise free an object that no script refers to yet.
    JS::RootedValue wrapper(cx, JS::ObjectValue(*zqJsNewModelWrapper(cx, ZQJsClassId::kAssetModel, crate)));
    ASSERT_TRUE(JS_SetProperty(cx, global, "crateAsset", wrapper));
    EXPECT_EQ(run("crateAsset.name()"), "value: \"Crate\"");
    EXPECT_EQ(run("(made = scene.create(crateAsset), [made.name(), made.isCharacter()])"), "value: [\"Crate\",false]");
    // The second argument can be an entity, which becomes the parent at once, before any step. The
    // comparison by === also needs both lookups of Hero to give the same script object.
    EXPECT_EQ(run("scene.createGlobal(crateAsset, scene.findFirst('Hero')).parent() === scene.findFirst('Hero')"),
              "value: true");
}

// Objects a script keeps outlive the scene harmlessly: they name nothing once it is gone.
TEST_F(ZQScene3DScriptTest, KeptObjectsNameNothingOnceTheSceneIsGone) {
    open();
    EXPECT_EQ(run("(keptPath = scene.path(), keptCrate = scene.findFirst('Crate'), keptCamera = scene.camera(),"
                  " keptModel = keptCrate.model(), keptPath.setPathPosition(7), keptPath.pathPosition())"),
              "value: 7");
    // Detaching and then releasing gives up the scene tree's reference and the test's own. The
    // pointer is cleared because the screen may not be used after that.
    world->removeFromParentAndCleanup(true);
    world->release();
    world = nullptr;
    steps(1);
    // The path position falls back from 7 to 0 and the camera's to 0, but the model still gives
    // Crate's x of 1: it is data that the fixture keeps alive, separate from the entity on screen.
    EXPECT_EQ(run("[keptPath.pathPosition(), keptCrate.isRemoved(), keptCamera.position().x, keptModel.position().x]"),
              "value: [0,true,0,1]");
    EXPECT_EQ(run("scene.name()"), "error: null reference");
    EXPECT_EQ(run("keptCrate.position()"), "error: null reference");
    EXPECT_EQ(run("keptCamera.nearPlane()"), "error: null reference");
}

TEST_F(ZQScene3DScriptTest, RestartOpensTheSceneAgainAtTheNextStep) {
    std::vector<std::shared_ptr<ZQModel>> opened;
    ZQSchemaHooks hooks;
    hooks.openModel = [&opened](const std::shared_ptr<ZQModel>& model) {
        opened.push_back(model);
        return model;
    };
    open();
    // Set after open(), so that the list holds only what the restart opens.
    ZQSchemaHooks::set(hooks);
    EXPECT_EQ(run("scene.restart()"), "value: true");
    // The restart is put off, so the scene isn't replaced while the script that asked for it is
    // still running.
    EXPECT_TRUE(opened.empty());
    steps(1);
    ASSERT_EQ(opened.size(), 1u);
    // Compares pointers: the same model is opened again, not a copy of it.
    EXPECT_EQ(opened.front(), std::static_pointer_cast<ZQModel>(sceneModel));
}

// Opacity goes to every 2D-animation component's picture; one without a picture stops the
// call with its text, after those before it took the opacity.
TEST_F(ZQScene3DScriptTest, OpacityNeedsAPictureInEveryAnimationComponent) {
    auto painted = place(nullptr, "Painted", Vec3());
    // The component gets no animation asset, which is the case that setOpacity refuses and
    // setColor, below, accepts.
    painted->asset()->addChild(ZQModelComponentAnimation::create("Look"), true);
    open();
    EXPECT_EQ(run("scene.findFirst('Painted').setOpacity(0.5)"),
              "error: setOpacity error: Animation Node has no Animation asset.");
    EXPECT_EQ(run("scene.findFirst('Painted').setColor(10, 20, 30)"), "value: true");
    EXPECT_EQ(run("scene.findFirst('Crate').setOpacity(0.5)"), "value: true");
}

// A component that gets an entity as a signal sees the entity's own script object.
TEST_F(ZQScene3DScriptTest, EntitySignalsCarryTheEntitysObject) {
    auto holder = place(nullptr, "Listener", Vec3());
    auto model = zqtest::makeScriptModel(
        "Ears", "function signal(name, value) { log(name, value === component.scene().findFirst('Crate')); }",
        holder->asset());
    ZQBaseAttribute* input = zqtest::addPort(*model, "Seen", 1);
    open();
    // The cast gives null both for a missing entity and for one of another class, so the check
    // below covers both.
    auto* listener = dynamic_cast<ZQEntityAssetCc*>(named("Listener"));
    ASSERT_NE(listener, nullptr);
    ZQComponent* ears = listener->componentByName("Ears");
    ASSERT_NE(ears, nullptr);
    // Drops what opening the scene logged, so that a match can only come from the signal.
    clearLog();
    // The signal is handed to the component directly, so no step is needed before looking at the
    // log.
    ears->onEntity(nullptr, input, named("Crate"));
    EXPECT_TRUE(logged("JS Log: Seen true")) << (logLines().empty() ? "" : logLines().back());
}

}  // namespace
