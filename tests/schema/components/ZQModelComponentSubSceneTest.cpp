/*
 * Checks a component that refers to a sub scene by id. The fixture makes the component through the
 * registry, and readScene feeds it a connections entry, so that the tests can follow the reference
 * as it is bound, bound again, copied and emptied. Both ends are watched: the component's scene()
 * and the scene's own list of attributes that refer to it. The last test covers when the "Enabled"
 * port counts as on at the start.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelSubScene.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

const std::vector<ExpectedClass> kSubSceneModels = {
    {"ZQModelComponentSubScene",
     componentLines("Sub Scene",
                    {"Scene: SubScene none", "Enabled: Bool false, in", "Animation: Port, in",
                     "Position: Vector3D (0, 0, 0)", "Rotation: Vector3D (0, 0, 0)", "Scale: Vector3D (1, 1, 1)"})},
};

class ZQModelComponentSubSceneTest : public ZQSchemaComponentTest {
protected:
    // Reads a connections entry for "Scene" naming the id (without "value" for 0).
    void readScene(int id) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext entry(c.zone());
                entry.putBool("overridden", false);
                if (id) entry.putUInt("value", static_cast<unsigned>(id));
                c.putMap("Scene", entry);
            },
            [&](ZQPackContext& c) { component->unpackConnections(c); });
    }

    // This initializer runs while the fixture is constructed, so controller() has to work before
    // SetUp is called.
    std::shared_ptr<ZQModelComponentSubScene> component =
        std::static_pointer_cast<ZQModelComponentSubScene>(controller()->createModel("ZQModelComponentSubScene"));
};

TEST_F(ZQModelComponentSubSceneTest, TheRegistryMakesTheClassWithItsAttributes) {
    expectClassTable(kSubSceneModels);
    expectValuesSurviveRoundTrips(kSubSceneModels);
}

TEST_F(ZQModelComponentSubSceneTest, TheSceneIsBoundBySubSceneIdsOnly) {
    auto scene = ZQModelSubScene::create();
    auto animation = ZQModelKeyframeAnimation::create();
    // The entries carry only ids, so both models join the controller, where an id can be resolved.
    controller()->addModel(scene);
    controller()->addModel(animation);
    auto* reference = component->exactAttribute<ZQAttributeSubScene>("Scene");

    readScene(scene->id());
    // Reading the same id again must not list the reference a second time.
    readScene(scene->id());
    EXPECT_EQ(component->scene(), scene);
    EXPECT_EQ(scene->referencingAttributes(), (std::vector<ZQBaseAttribute*>{reference})) << "listed once";

    auto copy = std::static_pointer_cast<ZQModelComponentSubScene>(component->clone(false, false));
    EXPECT_EQ(copy->scene(), scene) << "copies share the scene";
    // The second entry is the "Scene" attribute of the copy. Destroying the copy must take it off
    // again, or the list would not be empty further down.
    EXPECT_EQ(scene->referencingAttributes().size(), 2u);
    copy.reset();

    // The id of a model of another class does not leave the former scene in place: the reference
    // is emptied and the scene forgets it.
    readScene(animation->id());
    EXPECT_EQ(component->scene(), nullptr);
    EXPECT_TRUE(scene->referencingAttributes().empty());
    readScene(scene->id());
    readScene(0);
    EXPECT_EQ(component->scene(), nullptr) << "an entry without an id empties the reference";
}

TEST_F(ZQModelComponentSubSceneTest, AStoredTrueStartsOnlyAnUnwiredPort) {
    static_cast<ZQAttributeBool*>(component->attribute("Enabled"))->setValue(true);
    EXPECT_TRUE(component->startsEnabled());
    auto timer = ZQModelComponentTimer::create();
    // The stored value is still true after this; the connection alone makes startsEnabled() false.
    timer->attribute("Timeout")->connect(component->attribute("Enabled"), true);
    EXPECT_FALSE(component->startsEnabled());
}

}  // namespace
