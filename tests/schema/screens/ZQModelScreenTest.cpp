// Screen models: the banner rule, navigation ports read from "navAttrs", the lookups by
// key, the object list, the start screen's way out, and copies.
#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSound.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Fixture for the screen tests, which mostly need screens that a lookup by key can find.
class ZQModelScreenTest : public ZQScreenModelTest {
protected:
    // The class may be any screen class, since the result is held as the base type. The screen is
    // registered because the key lookups go through the controller's models.
    std::shared_ptr<ZQModelScreen> screenWithKey(const std::string& className, const std::string& key) {
        auto screen = registered<ZQModelScreen>(className);
        screen->stringAttribute("Key")->setValue(key, true);
        return screen;
    }
};

// shouldShowBanner counts its own calls and never resets the count itself; the test follows that
// counter through every branch.
TEST_F(ZQModelScreenTest, TheBannerShowsOnceItsFrequencyIsReachedUntilTheScreenResetsTheCount) {
    auto screen = ZQModelScreen::create();
    screen->stringAttribute("Key")->setValue("Menu", true);
    // The frequency is cut down to a whole number, not rounded: 2.9 gives 2.
    screen->exactAttribute<ZQAttributeFloat>("Banner Ad Freq.")->setValue(2.9f);
    screen->exactAttribute<ZQAttributeBool>("Enable Banner Ad")->setValue(true);
    EXPECT_EQ(screen->bannerAdFrequency(), 2);
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(screen->shouldShowBanner());
    // The count is raised before it is compared with 2: the first call reaches 1 and says no, the
    // second reaches 2 and says yes, and later calls stay at yes because nothing resets it.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(logLines.back(), "[ZQBaseModelScreen] banner will show for: Menu");
    // Resetting is left to the caller. The next call counts to 1 again, which is below 2.
    screen->bannerCounter = 0;
    EXPECT_FALSE(screen->shouldShowBanner());

    adsRemoved = true;
    EXPECT_FALSE(screen->shouldShowBanner());
    // With ads removed the call returns before counting, so the counter stays at the 1 left by the
    // previous call.
    EXPECT_EQ(screen->bannerCounter, 1);

    adsRemoved = false;
    // A disabled banner still counts: two calls take the counter from 1 to 3, and both say no
    // although 3 is past the frequency.
    screen->exactAttribute<ZQAttributeBool>("Enable Banner Ad")->setValue(false);
    EXPECT_FALSE(screen->shouldShowBanner());
    EXPECT_FALSE(screen->shouldShowBanner());
    EXPECT_EQ(screen->bannerCounter, 3);
}

// A port table maps event ids to attribute names. Reading it links each event to a port of the
// screen and makes the attribute where none exists.
TEST_F(ZQModelScreenTest, NavigationPortsComeFromTheDataAndGoBackIntoIt) {
    auto screen = ZQModelScreen::create();
    auto jump = ZQModelComponentEvent::create("Jump");
    // Fixed ids let the table below name these two events.
    jump->setId(7);
    auto back = ZQModelComponentEvent::create("Back");
    back->setId(8);
    const size_t attributesBefore = screen->attributes().size();
    // The names are kept as stored; a name the screen already has is that attribute.
    readNavigationPorts(*screen, {{7, "Jump"}, {8, "Key"}});
    ASSERT_NE(screen->navigationPort(jump), nullptr);
    ZQBaseAttribute* port = screen->navigationPort(jump);
    EXPECT_EQ(port->name(), "Jump");
    // A port made from the table leads out and takes a single link.
    EXPECT_EQ(port->connectionType(), 2);
    EXPECT_FALSE(port->multipleLinksAllowed);
    EXPECT_EQ(screen->navigationPort(back), screen->attribute("Key"));
    // Two entries add just one attribute, since "Key" was already there and is used as it stands.
    EXPECT_EQ(screen->attributes().size(), attributesBefore + 1);
    // An event whose id is not in the table has no port, and asking for it gives null.
    EXPECT_EQ(screen->navigationPort(ZQModelComponentEvent::create()), nullptr);

    // A map without "navAttrs" reads as no change; a new model has no ports.
    zqtest::throughBytes([](ZQPackContext& c) { c.putString("Class Name", "ZQModelScreen"); },
                         [&](ZQPackContext& c) { screen->unpackAttributes(c); });
    // Missing data is not the same as an empty table: both ports read earlier are still there.
    EXPECT_EQ(screen->navigationPorts().size(), 2u);

    auto fresh = ZQModelScreen::create();
    EXPECT_EQ(fresh->navigationPorts().size(), 0u);
    // The second screen starts without ports, so whatever it has afterwards came from the packed
    // table.
    zqtest::roundTripAttributes(*screen, *fresh);
    EXPECT_EQ(fresh->navigationPorts().portNames(), screen->navigationPorts().portNames());
    EXPECT_EQ(fresh->navigationPort(jump)->name(), "Jump");

    // A value that is present but not a map is an error, unlike a missing one, and is reported by
    // an exception.
    EXPECT_THROW(zqtest::throughBytes([](ZQPackContext& c) { c.putString("navAttrs", "Jump"); },
                                      [&](ZQPackContext& c) { fresh->unpackAttributes(c); }),
                 msgpack::type_error);
}

TEST_F(ZQModelScreenTest, AnEmptyNavigationTableIsWrittenAsAnEmptyMap) {
    auto screen = ZQModelScreen::create();
    // The key is written even when there is nothing to store, so a reader always finds a map of
    // size 0 here.
    zqtest::throughBytes([&](ZQPackContext& c) { screen->packAttributes(c); },
                         [](ZQPackContext& c) {
                             const msgpack_object* value = c.find("navAttrs");
                             // This leaves only the lambda on failure, which is enough to keep the
                             // null pointer from being read below.
                             ASSERT_NE(value, nullptr);
                             EXPECT_EQ(value->type, MSGPACK_OBJECT_MAP);
                             EXPECT_EQ(value->via.map.size, 0u);
                         });
}

TEST_F(ZQModelScreenTest, CopiesKeepTheirCountersAndNavigationPorts) {
    auto screen = ZQModelScreen::create();
    auto event = ZQModelComponentEvent::create("Jump");
    screen->addChild(event);
    // The table needs the event's actual id, as the ports are looked up by it.
    readNavigationPorts(*screen, {{static_cast<unsigned>(event->id()), "Jump"}});
    screen->bannerCounter = 3;
    screen->interstitialCounter = 5;

    // A shallow copy has no event of its own, so the original event still finds the port. The port
    // itself belongs to the copy, as the next checks show.
    auto shallow = std::static_pointer_cast<ZQModelScreen>(screen->clone(false, false));
    EXPECT_EQ(shallow->bannerCounter, 3);
    EXPECT_EQ(shallow->interstitialCounter, 5);
    ASSERT_NE(shallow->navigationPort(event), nullptr);
    EXPECT_EQ(shallow->navigationPort(event), shallow->attribute("Jump"));
    EXPECT_NE(shallow->navigationPort(event), screen->navigationPort(event));

    // A deep copy's event is a copy too: its port follows it.
    auto deep = std::static_pointer_cast<ZQModelScreen>(screen->clone(true, false));
    ASSERT_EQ(deep->children().size(), 1u);
    // Here the event was copied as well and the table was rewritten to the copy's id, so the
    // original event no longer finds anything.
    EXPECT_EQ(deep->navigationPort(deep->children()[0]), deep->attribute("Jump"));
    EXPECT_EQ(deep->navigationPort(event), nullptr);
}

// The lookup takes plain ZQModelScreen models only. Start screens and worlds derive from that
// class but are passed over even when their key fits.
TEST_F(ZQModelScreenTest, FindingAScreenByKeyNeverMakesOne) {
    auto start = screenWithKey("ZQModelScreenStart", "ZQPScreenStart");
    auto world = screenWithKey("ZQModelScreenScene", "Menu");
    auto sound = ZQModelSound::create();
    start->setMusic(sound);
    const size_t models = controller()->modelCount();

    EXPECT_EQ(ZQBaseModelScreen::findScreenModel("ZQPScreenStart"), nullptr);
    EXPECT_EQ(ZQBaseModelScreen::findScreenModel("Menu"), nullptr);
    EXPECT_EQ(controller()->modelCount(), models);
    // The failed lookup must not disturb the screen it passed over, so its music is still set.
    EXPECT_EQ(start->music(), sound);

    auto menu = screenWithKey("ZQModelScreen", "Menu");
    // A second screen with the same key: the one registered first is found. The returned pointer
    // is dropped, yet the controller keeps the screen, as the count of 2 below shows.
    screenWithKey("ZQModelScreen", "Menu");
    EXPECT_EQ(ZQBaseModelScreen::findScreenModel("Menu"), menu);
    // Keys are compared with regard to case.
    EXPECT_EQ(ZQBaseModelScreen::findScreenModel("menu"), nullptr);
    EXPECT_EQ(controller()->modelsOfType<ZQModelScreen>().size(), 2u);
}

TEST_F(ZQModelScreenTest, FindOrCreateMakesAndRegistersAnEmptyScreenOnce) {
    // A start screen already has this key, but it is of another class, so a new plain screen has
    // to be made.
    screenWithKey("ZQModelScreenStart", "ZQPScreenStart");
    auto made = ZQBaseModelScreen::findOrCreateScreenModel("ZQPScreenStart");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), std::string("ZQModelScreen"));
    EXPECT_EQ(made->key(), "ZQPScreenStart");
    // Only the key is filled in; the name stays empty.
    EXPECT_EQ(made->name(), "");
    EXPECT_EQ(controller()->getModel(made->id()), made);
    EXPECT_EQ(ZQBaseModelScreen::findOrCreateScreenModel("ZQPScreenStart"), made);
    EXPECT_EQ(ZQBaseModelScreen::findScreenModel("ZQPScreenStart"), made);
}

TEST_F(ZQModelScreenTest, TheObjectListFollowsTheObjectChildren) {
    auto screen = registered<ZQModelScreen>("ZQModelScreen");
    auto image = ZQModelObjectImage::create();
    auto other = ZQModelObjectImage::create();
    // An event is a component and not an object, so it becomes a child without entering the object
    // list.
    screen->addChild(ZQModelComponentEvent::create());
    screen->addChild(image);
    screen->addChild(other);
    using Objects = std::vector<std::shared_ptr<ZQModelObject>>;
    EXPECT_EQ(screen->allObjects(), (Objects{image, other}));
    EXPECT_TRUE(screen->contains(image));
    EXPECT_FALSE(screen->contains(ZQModelObjectImage::create()));
    // The search runs over registered screens, which is why this screen is registered; an object
    // that belongs to none gives null.
    EXPECT_EQ(ZQBaseModelScreen::screenContaining(other), screen);
    EXPECT_EQ(ZQBaseModelScreen::screenContaining(ZQModelObjectImage::create()), nullptr);

    // An object reported twice leaves one entry per removal.
    screen->notifyChildAdded(image);
    // The extra notice made the list image, other, image. Removal takes out the first match only
    // and leaves other, image.
    screen->removeChild(image);
    EXPECT_EQ(screen->allObjects(), (Objects{other, image}));
    // A change notice empties the list without filling it again from the children, although other
    // was never removed.
    screen->notifyChildChanged(0);
    EXPECT_TRUE(screen->allObjects().empty());
}

TEST_F(ZQModelScreenTest, TheStartScreensLoadLeadsOutAlongOneLink) {
    auto start = registered<ZQModelScreenStart>("ZQModelScreenStart");
    auto menu = registered<ZQModelScreen>("ZQModelScreen");
    auto options = registered<ZQModelScreen>("ZQModelScreen");
    start->load()->connect(menu->load(), true);
    // The start screen's port holds one link, so the second connection replaces the first instead
    // of being refused.
    start->load()->connect(options->load(), true);
    ASSERT_EQ(start->load()->links().size(), 1u);
    EXPECT_EQ(start->load()->links()[0], options->load());
    EXPECT_EQ(controller()->firstModelOfType<ZQModelScreenStart>(), start);
    // The list holds exact classes in the order of registration, so the start screen is not in it.
    EXPECT_EQ(controller()->modelsOfType<ZQModelScreen>(), (std::vector<std::shared_ptr<ZQModelScreen>>{menu, options}));

    auto music = ZQModelSound::create();
    ZQRecordingConsumer consumer;
    menu->addConsumer(&consumer);
    menu->setMusic(music);
    // Setting the same sound again changes nothing and sends no second event.
    menu->setMusic(music);
    EXPECT_EQ(consumer.events.size(), 1u);
    // The sound keeps a list of the attributes that refer to it, which must be emptied when the
    // music is cleared.
    EXPECT_EQ(music->referencingAttributes(), (std::vector<ZQBaseAttribute*>{menu->attribute("Music")}));
    menu->setMusic(nullptr);
    EXPECT_TRUE(music->referencingAttributes().empty());
    // The screen was given the address of a local object that is destroyed before the screen, so
    // it has to be taken off first.
    menu->removeConsumer(&consumer);
}

}  // namespace
