// 3D scene models: limits, the speed that every loading sets back to rest, and the
// navigation ports of its event components with their "zq-nav_" names.
#include "model/ZQAttribute.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Checks scene models directly and after packing, loading and cloning. Values go in through named
// attributes or packed bytes and come back through the scene's getters, where limits and resets
// show. Navigation ports are read from a map of event ids to names and then looked up by passing
// an event model to navigationPort. Helpers do most of the packing, and raw msgpack objects appear
// just for the empty and the malformed port map.
class ZQModelSceneTest : public ZQScreenModelTest {
protected:
    // Makes a new, unattached event at each call. Ports are still found with it, because the
    // lookup goes by the event's id and not by object identity.
    static std::shared_ptr<ZQModelComponentEvent> event(int id) {
        auto model = ZQModelComponentEvent::create();
        model->setId(id);
        return model;
    }
};

TEST_F(ZQModelSceneTest, StepSettingsStayWithinTheirLimits) {
    auto scene = ZQModelScene::create();
    auto* timeWarp = scene->exactAttribute<ZQAttributeFloat>("Time Warp");
    auto* subSteps = scene->exactAttribute<ZQAttributeInt>("Sub Steps");
    auto* fogStart = scene->exactAttribute<ZQAttributeFloat>("Fog Start Distance");
    // Each value lies outside its limits and must come back as the nearest limit: 0 becomes 0.1,
    // 50 becomes 20 and -10 becomes 0.
    timeWarp->setValue(0);
    subSteps->setValue(50);
    fogStart->setValue(-10);
    EXPECT_FLOAT_EQ(scene->timeWarp(), 0.1f);
    EXPECT_EQ(scene->subSteps(), 20);
    EXPECT_EQ(scene->fogStartDistance(), 0);
    // Now the opposite limits: 11 comes back as 10 and -1 as 0, so zero sub steps is a permitted
    // setting while a time warp of zero is not.
    timeWarp->setValue(11);
    subSteps->setValue(-1);
    EXPECT_EQ(scene->timeWarp(), 10);
    EXPECT_EQ(scene->subSteps(), 0);
    // Nothing above sets these last three values, so they are the defaults of a new scene.
    EXPECT_EQ(scene->addingThreshold(), 3000);
    EXPECT_EQ(scene->deletionThreshold(), 1000);
    EXPECT_EQ(scene->pathRotation(), cocos2d::Vec3(0, 0, 0));
}

TEST_F(ZQModelSceneTest, LoadingAlwaysStartsTheLevelPathAtRest) {
    auto stored = ZQModelScene::create();
    stored->exactAttribute<ZQAttributeFloat>("Speed")->setValue(5);
    stored->exactAttribute<ZQAttributeFloat>("Fog End Distance")->setValue(900);
    auto loaded = ZQModelScene::create();
    ZQRecordingConsumer consumer;
    loaded->addConsumer(&consumer);
    // The stored speed of 5 is dropped while the fog distance of 900 arrives, so loading does not
    // reset everything.
    zqtest::roundTripAttributes(*stored, *loaded);
    EXPECT_EQ(loaded->speed(), 0);
    EXPECT_EQ(loaded->fogEndDistance(), 900);
    // The single event is about Speed. The fog distance changed as well but was not reported, so
    // consumers hear of the reset and not of the values read.
    ASSERT_EQ(consumer.events.size(), 1u);
    EXPECT_EQ(consumer.events[0].subject, loaded->attribute("Speed"));

    // Already at rest: nothing to report.
    consumer.events.clear();
    // The scene is packed and read back into itself with a speed of 0, so the reset changes
    // nothing.
    zqtest::roundTripAttributes(*loaded, *loaded);
    EXPECT_TRUE(consumer.events.empty());
    loaded->removeConsumer(&consumer);
}

TEST_F(ZQModelSceneTest, NavigationPortsTakeTheNavigationPrefixOnce) {
    auto scene = ZQModelScene::create();
    // A name that already has the prefix keeps it, and so does the bare "zq-nav". Sharing the
    // first letters is not enough: "zq-navigate" becomes "zq-nav_zq-navigate".
    readNavigationPorts(*scene, {{7, "Jump"}, {8, "zq-nav_Jump"}, {9, "zq-nav"}, {10, "zq-navigate"}});
    struct Case {
        int id;
        std::string port;
    };
    for (const Case& c : std::vector<Case>{{7, "zq-nav_Jump"}, {8, "zq-nav_Jump"}, {9, "zq-nav"},
                                           {10, "zq-nav_zq-navigate"}}) {
        ZQBaseAttribute* port = scene->navigationPort(event(c.id));
        ASSERT_NE(port, nullptr) << c.id;
        EXPECT_EQ(port->name(), c.port);
        EXPECT_EQ(port->connectionType(), 2);
        EXPECT_FALSE(port->multipleLinksAllowed);
    }
    // Ids 7 and 8 end up with the same full name, so they share one attribute instead of creating
    // two of that name.
    EXPECT_EQ(scene->navigationPort(event(7)), scene->navigationPort(event(8)));
    // Id 11 was not in the map, and asking for it gives null instead of creating a port.
    EXPECT_EQ(scene->navigationPort(event(11)), nullptr);

    // The map holds the number 2 where a port name belongs. Reading must fail with the msgpack
    // type error instead of passing over the entry.
    EXPECT_THROW(zqtest::throughBytes(
                     [](ZQPackContext& c) {
                         msgpack_object map = zqpack::makeMap(c.zone(), 1);
                         map.via.map.ptr[0].key = zqpack::makeUInt(1);
                         map.via.map.ptr[0].val = zqpack::makeUInt(2);
                         c.putObject("navAttrs", map);
                     },
                     [&](ZQPackContext& c) { scene->unpackAttributes(c); }),
                 msgpack::type_error);
}

TEST_F(ZQModelSceneTest, NavigationPortsSurvivePackingAndCopies) {
    auto scene = ZQModelScene::create();
    zqtest::throughBytes([&](ZQPackContext& c) { scene->packAttributes(c); },
                         [](ZQPackContext& c) {
                             // A scene without ports still writes the key, with an empty map as
                             // its value.
                             const msgpack_object* value = c.find("navAttrs");
                             // A failed ASSERT leaves just this lambda, which is enough to keep a
                             // null value from being dereferenced below.
                             ASSERT_NE(value, nullptr);
                             EXPECT_EQ(value->type, MSGPACK_OBJECT_MAP);
                             EXPECT_EQ(value->via.map.size, 0u);
                         });

    auto entity = ZQModelEntityAsset::create();
    auto menu = ZQModelComponentEvent::create("Menu");
    entity->addChild(menu);
    scene->addChild(entity);
    readNavigationPorts(*scene, {{static_cast<unsigned>(menu->id()), "Menu"}});
    auto loaded = ZQModelScene::create();
    zqtest::roundTripAttributes(*scene, *loaded);
    // The loaded scene has no children, so its port comes from the packed map alone and menu
    // merely supplies the id.
    EXPECT_EQ(loaded->navigationPort(menu), loaded->attribute("zq-nav_Menu"));

    // A copy follows menu jumps too: through the same events when shallow, through their
    // copies when deep.
    auto shallow = std::static_pointer_cast<ZQModelScene>(scene->clone(false, false));
    EXPECT_EQ(shallow->navigationPort(menu), shallow->attribute("zq-nav_Menu"));
    auto deep = std::static_pointer_cast<ZQModelScene>(scene->clone(true, false));
    // The indexing below needs one child at each level, first the entity and then its event, so
    // both sizes are asserted beforehand.
    ASSERT_EQ(deep->children().size(), 1u);
    ASSERT_EQ(deep->children()[0]->children().size(), 1u);
    auto copiedMenu = deep->children()[0]->children()[0];
    EXPECT_NE(copiedMenu, menu);
    EXPECT_EQ(deep->navigationPort(copiedMenu), deep->attribute("zq-nav_Menu"));
    // Two nulls would also satisfy the comparison above; this line makes sure that a port was
    // really found.
    EXPECT_NE(deep->navigationPort(copiedMenu), nullptr);
}

}  // namespace
