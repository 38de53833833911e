// One data file read into models: framing, the maps that are passed over, errors of the
// data, and what a second map for a loaded id does.
#include <msgpack.h>

#include <functional>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQDataFileReader.h"
#include "model/ZQModelTestBase.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"
#include "schema/ZQModelGeneralSettings.h"
#include "tests/support/ZQFixtureModel.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Registers ZQFixtureModel around each test, so that the reader can create that class by name. A
// test then packs models with pack, feeds the bytes to read and looks at what the controller
// holds. The base class is set up before the registration and torn down after the unregistration.
class ZQDataFileReaderTest : public ZQModelTestBase {
protected:
    void SetUp() override {
        ZQModelTestBase::SetUp();
        ZQFixtureModel::registerClass();
    }
    void TearDown() override {
        ZQFixtureModel::unregisterClass();
        ZQModelTestBase::TearDown();
    }
    // The collection is shared between calls, so it is emptied first. What comes back is then just
    // the names that the fixture model and the general settings add to it.
    std::set<std::string> extraKeys() const override {
        zqCollectedKeys().clear();
        ZQFixtureModel("keys").collectKeys();
        ZQModelGeneralSettings("keys").collectKeys();
        return zqCollectedKeys();
    }

    // The attributes (or connections) maps of the models, one after another.
    static Bytes pack(const std::vector<std::shared_ptr<ZQModel>>& models, bool connections = false) {
        Bytes bytes;
        for (const auto& model : models) {
            // Each model gets a zone of its own. The packed object lives in that zone, so the zone
            // may be freed only after packToBytes has turned the object into a string.
            msgpack_zone* zone = msgpack_zone_new(4096);
            ZQPackContext context(zone);
            if (connections) model->packConnections(context);
            else model->packAttributes(context);
            const std::string packed = zqpack::packToBytes(context.toObject(zone));
            bytes.insert(bytes.end(), packed.begin(), packed.end());
            msgpack_zone_free(zone);
        }
        return bytes;
    }
    static Bytes packObject(const msgpack_object& object) {
        const std::string packed = zqpack::packToBytes(object);
        return Bytes(packed.begin(), packed.end());
    }
    // Each call makes a new reader, so two calls in one test share no reader object, only the
    // controller. The flag must match the one given to pack, because it tells the reader which
    // kind of map the bytes hold.
    ZQDataFileReader::Summary read(const Bytes& bytes, bool connections = false) {
        return ZQDataFileReader(*controller(), connections).read(bytes.data(), bytes.size());
    }
    // The id is set by hand so that a test knows which one to look up. Making a model here does
    // not register it: the connections test makes 499 this way and still expects the controller to
    // have no such model.
    static std::shared_ptr<ZQFixtureModel> fixture(int id, const std::string& label) {
        auto model = ZQFixtureModel::create(label);
        model->setId(id);
        return model;
    }
};

// Model 101 always comes from the first map and 102 from the second, so the registered ids show
// how far the reading got. A stop at a nil and a stop at damage both count as ended, but only the
// second counts as damaged.
TEST_F(ZQDataFileReaderTest, FramingDecidesWhichMapsAreRead) {
    const Bytes one = pack({fixture(101, "a")});
    const Bytes two = pack({fixture(102, "b")});
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    Bytes cut = join({one, two});
    // Taking two bytes off the end leaves the map of 101 whole and that of 102 incomplete, so 101
    // must still be registered.
    cut.resize(cut.size() - 2);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> registered;
        bool ended;
        bool damaged;
    };
    // 0xc0 is the msgpack byte for nil. It stops the reading wherever it stands: between the maps
    // only 101 is loaded, and in front of them nothing is. Running out of bytes at a map boundary,
    // or having none at all, is not reported as ended.
    const Case cases[] = {
        {"no bytes", {}, {}, false, false},
        {"two whole maps", join({one, two}), {101, 102}, false, false},
        {"the last map cut short", cut, {101}, true, true},
        {"nil between two maps", join({one, Bytes{0xc0}, two}), {101}, true, false},
        {"a nil first", join({Bytes{0xc0}, one}), {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model count and the log are compared exactly, so nothing of the case before may be
        // left in either.
        controller()->clear();
        logLines.clear();
        const auto summary = read(c.bytes);
        EXPECT_EQ(summary.ended, c.ended);
        EXPECT_EQ(summary.damaged, c.damaged);
        if (c.damaged) {
            // Where the damage starts: the map after the first one.
            EXPECT_NE(summary.damage.find("is cut short: the map from byte " + std::to_string(one.size()) + " "),
                      std::string::npos)
                << summary.damage;
        }
        // Nil and damage leave the same single line in the log, so only the summary tells them
        // apart.
        EXPECT_EQ(logLines, c.ended ? std::vector<std::string>{"end"} : std::vector<std::string>{});
        EXPECT_EQ(controller()->modelCount(), c.registered.size());
        for (int id : c.registered) EXPECT_NE(controller()->modelOfKindById<ZQFixtureModel>(id), nullptr) << id;
    }
}

// Hand-made maps for the cases a writer of ours never produces.
class RawMaps {
public:
    // Maps and strings made by this object point into its zone. They have to be packed by bytes()
    // while the object is still alive.
    RawMaps() : m_zone(msgpack_zone_new(1024)) {}
    ~RawMaps() { msgpack_zone_free(m_zone); }
    // Copies the pairs in the order given, without looking for repeated or odd keys. Nested
    // objects are copied shallowly and go on pointing at their data in the zone.
    msgpack_object map(const std::vector<std::pair<msgpack_object, msgpack_object>>& pairs) {
        msgpack_object object = zqpack::makeMap(m_zone, static_cast<uint32_t>(pairs.size()));
        for (size_t i = 0; i < pairs.size(); ++i) {
            object.via.map.ptr[i].key = pairs[i].first;
            object.via.map.ptr[i].val = pairs[i].second;
        }
        return object;
    }
    msgpack_object key(const std::string& name) { return zqpack::makeUInt(ZQPackKeys::getInstance().keyFor(name)); }
    msgpack_object text(const std::string& value) { return zqpack::makeString(m_zone, value); }
    // Only the type tag is changed. This works because msgpack keeps the size and the pointer of a
    // string and of a bin in the same layout.
    msgpack_object bin(const std::string& value) {
        msgpack_object object = text(value);
        object.type = MSGPACK_OBJECT_BIN;
        return object;
    }
    static Bytes bytes(std::initializer_list<msgpack_object> objects) {
        Bytes all;
        for (const msgpack_object& object : objects) {
            const std::string packed = zqpack::packToBytes(object);
            all.insert(all.end(), packed.begin(), packed.end());
        }
        return all;
    }

private:
    msgpack_zone* m_zone;
};

// Five maps go in and one model comes out. The first has no id, the second an unknown class, the
// third a class name that differs only in case, and the fourth no class name at all.
TEST_F(ZQDataFileReaderTest, MapsWithoutIdOrOfUnknownClassesArePassedOverAndUnknownKeysIgnored) {
    RawMaps m;
    const msgpack_object fixtureClass = m.text("ZQFixtureModel");
    // The last map, id 204, is the one that loads. Its class name and its label are bin instead of
    // text, and the numbers 60000 and 60001 stand for no known name, one beside the attributes and
    // one inside an attribute's map.
    const Bytes bytes = RawMaps::bytes({
        m.map({{m.key("Class Name"), fixtureClass}}),
        m.map({{m.key("id"), zqpack::makeUInt(201)}, {m.key("Class Name"), m.text("ZQNoSuchModel")}}),
        m.map({{m.key("id"), zqpack::makeUInt(202)}, {m.key("Class Name"), m.text("zqfixturemodel")}}),
        m.map({{m.key("id"), zqpack::makeUInt(203)}}),
        m.map({{m.key("id"), zqpack::makeUInt(204)},
               {m.key("Class Name"), m.bin("ZQFixtureModel")},
               {zqpack::makeUInt(60000), m.text("a key the key table does not name")},
               {m.key("Label"), m.map({{m.key("value"), m.bin("read from bin")}, {zqpack::makeUInt(60001), zqpack::makeNil()}})}}),
    });
    const auto summary = read(bytes);
    // The summary counts the maps that were passed over too, so it says 5 although a single model
    // is registered.
    EXPECT_EQ(summary.maps, 5);
    EXPECT_EQ(controller()->modelCount(), 1u);
    auto model = controller()->modelById<ZQFixtureModel>(204);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->stringAttribute("Label")->value(), "read from bin");
    EXPECT_TRUE(logLines.empty()) << "passed over without a message";
}

// An unknown class or key is passed over, but a value of the wrong type is an error that leaves
// read as an exception. A caller has to be ready for msgpack::type_error.
TEST_F(ZQDataFileReaderTest, ValuesOfTypesTheReadersRefuseAreThrown) {
    RawMaps m;
    const msgpack_object id = zqpack::makeUInt(301);
    const msgpack_object fixtureClass = m.text("ZQFixtureModel");
    struct Case {
        const char* name;
        msgpack_object object;
    };
    // The two cases about the label carry a valid id and class name, so that the reader gets as
    // far as the attribute. The flag shows that the number 1 is not taken for true, and the array
    // is refused although it is empty. The id 1 << 33 is 8589934592, more than 32 bits can hold.
    const Case cases[] = {
        {"a text key", m.map({{m.text("id"), id}})},
        {"a negative key", m.map({{zqpack::makeInt(-4), id}})},
        {"an id that is text", m.map({{m.key("id"), m.text("301")}})},
        {"an id beyond 32 bits", m.map({{m.key("id"), zqpack::makeUInt(1ull << 33)}})},
        {"a class name that is a number", m.map({{m.key("id"), id}, {m.key("Class Name"), zqpack::makeUInt(5)}})},
        {"an overridden flag that is 1",
         m.map({{m.key("id"), id}, {m.key("Class Name"), fixtureClass}, {m.key("Label"), m.map({{m.key("overridden"), zqpack::makeUInt(1)}})}})},
        {"an attribute map that is an array",
         m.map({{m.key("id"), id}, {m.key("Class Name"), fixtureClass}, {m.key("Label"), zqpack::makeArray(nullptr, 0)}})},
        {"a top-level number", zqpack::makeUInt(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each object is read alone, so the exception can come from nothing but the case named in
        // the trace.
        EXPECT_THROW(read(RawMaps::bytes({c.object})), msgpack::type_error);
    }
}

// Model 499 takes part in the connections but its attributes are never read, so it stands for a
// child, a link partner and a map owner that does not exist after loading.
TEST_F(ZQDataFileReaderTest, ConnectionsSkipIdsNoModelHas) {
    auto parent = fixture(401, "parent");
    auto first = fixture(402, "first");
    auto second = fixture(403, "second");
    auto missing = fixture(499, "never loaded");
    parent->addChild(first, true);
    parent->addChild(missing, true);
    parent->addChild(second, true);
    second->attribute("Out")->connect(missing->attribute("In"), true);
    const Bytes attributes = pack({parent, first, second});
    // The map of 499 is packed as well. The summary therefore counts 4 maps, one of them for an id
    // that no model has.
    const Bytes connections = pack({parent, first, second, missing}, true);

    // The attributes have to be read first, because the connections are resolved against the
    // models already registered.
    read(attributes);
    const auto summary = read(connections, true);
    EXPECT_EQ(summary.maps, 4);
    auto loaded = controller()->getModel(401);
    ASSERT_NE(loaded, nullptr);
    // The saved children were 402, 499 and 403. The unknown one is left out without leaving a
    // hole, and the other two keep their order.
    ASSERT_EQ(loaded->children().size(), 2u);
    EXPECT_EQ(loaded->children()[0], controller()->getModel(402));
    EXPECT_EQ(loaded->children()[1], controller()->getModel(403));
    // The only link of 403 led to 499, so nothing of it may remain at this end.
    EXPECT_TRUE(controller()->getModel(403)->attribute("Out")->links().empty());
    EXPECT_EQ(controller()->getModel(499), nullptr);
}

TEST_F(ZQDataFileReaderTest, ASecondMapForALoadedIdReplacesTheModel) {
    read(pack({fixture(501, "first")}));
    // Holding the first model keeps it alive after it is replaced. Its address cannot be used
    // again, so the comparison of the two pointers below is meaningful.
    auto first = controller()->getModel(501);
    const auto summary = read(pack({fixture(501, "second")}));
    EXPECT_EQ(summary.highestId, 501);
    auto second = controller()->getModel(501);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name(), "second");
    EXPECT_EQ(controller()->modelsOfType<ZQFixtureModel>(), std::vector{std::static_pointer_cast<ZQFixtureModel>(second)});

    // The general settings: a fresh shared instance takes the registered one's place.
    auto settings = ZQModelGeneralSettings::getInstance();
    settings->setId(600);
    static_cast<ZQAttributeString*>(settings->attribute("Application Name"))->setValue("old", true);
    // The map is packed while the name is still "old", and the name is changed afterwards. Finding
    // "old" at the end then proves that the value came from the bytes and not from the earlier
    // instance.
    const Bytes settingsMap = pack({settings});
    static_cast<ZQAttributeString*>(settings->attribute("Application Name"))->setValue("changed", true);
    read(settingsMap);
    auto now = ZQModelGeneralSettings::getInstance();
    EXPECT_NE(now, settings);
    EXPECT_EQ(controller()->getModel(600), now);
    EXPECT_EQ(now->applicationName(), "old");
    EXPECT_EQ(controller()->modelsOfType<ZQModelGeneralSettings>().size(), 1u);
}

// Maps that hold the class's values are known once read and passed over after; a map that
// differs from them, even by one byte of the same length, is read. Each model of the file
// holds what was saved for it, whatever came before and after it.
TEST_F(ZQDataFileReaderTest, EachModelKeepsItsOwnValuesBesideMapsKnownToHoldTheDefaults) {
    struct Case {
        const char* attribute;
        std::function<void(ZQBaseAttribute*)> change;
    };
    const Case cases[] = {
        {"Label", [](ZQBaseAttribute* a) { static_cast<ZQAttributeString*>(a)->setValue("fixturf"); }},
        {"Enabled", [](ZQBaseAttribute* a) { static_cast<ZQAttributeBool*>(a)->setValue(false); }},
        {"Count", [](ZQBaseAttribute* a) { static_cast<ZQAttributeInt*>(a)->setVariableValue(-4); }},
        {"Speed", [](ZQBaseAttribute* a) { static_cast<ZQAttributeFloat*>(a)->setValue(3.5f); }},
        {"Offset", [](ZQBaseAttribute* a) { static_cast<ZQAttributePoint*>(a)->setValue({1, 3}); }},
        {"Table", [](ZQBaseAttribute* a) { static_cast<ZQAttributeStringMap*>(a)->mutableValue()["k"] = "v"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        controller()->clear();
        // Defaults, a change, defaults again, then the change again.
        std::vector<std::shared_ptr<ZQModel>> saved;
        // Models 700 and 702 keep the defaults, 701 and 703 carry the change. A default must not
        // hide the change that follows it, and a change must not spill into the default after it.
        for (int i = 0; i < 4; ++i) {
            auto model = fixture(700 + i, "same");
            if (i % 2) c.change(model->attribute(c.attribute));
            saved.push_back(model);
        }
        read(pack(saved));
        for (const auto& model : saved) {
            auto loaded = controller()->getModel(model->id());
            ASSERT_NE(loaded, nullptr);
            // Comparing the packed bytes covers all the packed attributes, so a value that slipped
            // into a neighbouring attribute would show up too.
            EXPECT_EQ(pack({loaded}), pack({model})) << model->id();
        }
    }
}

}  // namespace

namespace {

// A second class with a "Speed" of another default than the fixture's 2.5.
const ZQAttributeTable& slowTable() {
    // The table is built once and shared, so the models made by the registered factory and those
    // made by the test have the same defaults.
    static const ZQAttributeTable table = {
        zqattr::text("Label", "slow"),
        zqattr::real("Speed", 1.0f).limits(-100, 100),
    };
    return table;
}

// The packed bytes of the value under `name` in the attributes map of `model`.
std::string attributeBytes(ZQModel& model, const std::string& name) {
    msgpack_zone* zone = msgpack_zone_new(4096);
    ZQPackContext context(zone);
    model.packAttributes(context);
    const std::string packed = zqpack::packToBytes(context.toObject(zone));
    msgpack_zone_free(zone);
    ZQPackedReader reader(packed.data(), packed.size());
    msgpack_object object;
    if (reader.next(object) != ZQPackedReader::Result::kObject) return {};
    const uint64_t key = static_cast<uint64_t>(ZQPackKeys::getInstance().lookup(name));
    for (uint32_t i = 0; i < object.via.map.size; ++i)
        if (object.via.map.ptr[i].key.via.u64 == key) return std::string(reader.valueBytes()[i]);
    return {};
}

// A map known to hold one class's default is handed, by its bytes, to a model of another
// class that stores those very bytes under the same name: that model reads the value from
// it as written, not its own class's default, and the models around it keep theirs.
TEST_F(ZQDataFileReaderTest, BytesKnownAsOneClasssDefaultAreReadAsWrittenByAnother) {
    // The file names the class "ZQTestModel", so the reader needs a factory under that name to
    // create 902 and 903.
    controller()->registerModelClass("ZQTestModel", [] { return ZQTestModel::create("Slow", slowTable()); });
    auto slowAtFixtureSpeed = ZQTestModel::create("Slow", slowTable());
    slowAtFixtureSpeed->exactAttribute<ZQAttributeFloat>("Speed")->setValue(2.5f);
    // The case only tests something when the two maps are the same bytes.
    auto plain = fixture(900, "same");
    ASSERT_EQ(attributeBytes(*slowAtFixtureSpeed, "Speed"), attributeBytes(*plain, "Speed"));

    // The order matters. 900 and 901 make the fixture's 2.5 known as a default, then 902 brings
    // the same bytes for a class whose default is 1.0. 903 holds that class's own default, and 904
    // returns to the fixture.
    std::vector<std::shared_ptr<ZQModel>> saved = {plain, fixture(901, "same")};
    slowAtFixtureSpeed->setId(902);
    saved.push_back(slowAtFixtureSpeed);
    auto slowDefault = ZQTestModel::create("Slow", slowTable());
    slowDefault->setId(903);
    saved.push_back(slowDefault);
    saved.push_back(fixture(904, "same"));
    // Read twice: the second time every default is known from the start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        controller()->clear();
        read(pack(saved));
        for (const auto& model : saved) {
            auto loaded = controller()->getModel(model->id());
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(pack({loaded}), pack({model})) << model->id();
        }
        // If the bytes were taken for "the default" without regard to the class, 902 would end up
        // with 1.0 here.
        EXPECT_EQ(controller()->getModel(902)->exactAttribute<ZQAttributeFloat>("Speed")->value(), 2.5f);
        EXPECT_EQ(controller()->getModel(903)->exactAttribute<ZQAttributeFloat>("Speed")->value(), 1.0f);
    }
    controller()->unregisterModelClass("ZQTestModel");
}

}  // namespace
