#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDouble.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelTestBase.h"
#include "model/ZQPackedReader.h"

// Models whose attributes hold what their class gives them share their class's prototype
// until one of them is handed out or read differently: every test here holds whether or
// not an attribute is shared, and fails where sharing leaks a change from one model into
// another or loses a value read.
namespace {

const ZQAttributeTable& everyFamily() {
    static const ZQAttributeTable table = {
        zqattr::text("Text", "text"),
        zqattr::option("Option", "kNone"),
        zqattr::boolean("Flag", true),
        zqattr::integer("Count", -3),
        zqattr::key("Key", 32),
        zqattr::uinteger("Amount", 7),
        zqattr::real("Speed").limits(-100, 100),
        zqattr::realDouble("Precise", 0.125),
        zqattr::frameEdgeState("Edge"),
        zqattr::point("Offset", 1, 2),
        zqattr::vector3("Rotation", 0, 90, 0),
        zqattr::color("Tint", 255, 128, 0),
        zqattr::rect("Frame", 0, 0, 4, 4),
        zqattr::size("Extent", 8, 8),
        zqattr::gradient("Colors"),
        zqattr::stringMap("Fields"),
        zqattr::port("In", 1),
        zqattr::port("Out", 2),
    };
    return table;
}

class ZQSharedDefaultsTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override {
        std::set<std::string> names;
        for (const auto& decl : everyFamily()) names.insert(decl.name);
        return names;
    }

    static std::string packedAttributes(ZQModel& model) {
        msgpack_zone* zone = msgpack_zone_new(4096);
        ZQPackContext context(zone);
        model.packAttributes(context);
        // The id differs from model to model; the attributes are what is compared.
        std::string bytes = zqpack::packToBytes(context.toObject(zone));
        msgpack_zone_free(zone);
        return bytes;
    }
    // A model read from the packed attributes of `source`, under the id `id`.
    std::shared_ptr<ZQTestModel> readFrom(ZQModel& source, int id) {
        auto model = ZQTestModel::create("Read", everyFamily());
        zqtest::roundTripAttributes(source, *model);
        model->setId(id);
        return model;
    }
};

// A change to each family of attribute, made through the model's own lookup.
struct Change {
    const char* name;
    std::function<void(ZQBaseAttribute*)> apply;
};

const std::vector<Change>& everyChange() {
    static const std::vector<Change> changes = {
        {"Text", [](ZQBaseAttribute* a) { static_cast<ZQAttributeString*>(a)->setValue("changed"); }},
        {"Option", [](ZQBaseAttribute* a) { static_cast<ZQAttributeStringList*>(a)->setValue("kDynamic"); }},
        {"Flag", [](ZQBaseAttribute* a) { static_cast<ZQAttributeBool*>(a)->setValue(false); }},
        {"Count", [](ZQBaseAttribute* a) { static_cast<ZQAttributeInt*>(a)->setVariableValue(4); }},
        {"Key", [](ZQBaseAttribute* a) { static_cast<ZQAttributeKey*>(a)->setValue(65); }},
        {"Amount", [](ZQBaseAttribute* a) { static_cast<ZQAttributeUInt*>(a)->setValue(70); }},
        {"Speed",
         [](ZQBaseAttribute* a) {
             auto* curve = new ZQAnimationCurve();
             curve->addPoint(0.0f, 1.0f, true);
             a->setAnimationCurves({curve}, 2);
         }},
        {"Precise", [](ZQBaseAttribute* a) { static_cast<ZQAttributeDouble*>(a)->setMaximum(0.0); }},
        {"Edge", [](ZQBaseAttribute* a) { static_cast<ZQAttributeFrameEdgeState*>(a)->setValue(ZQObjectFrameEdgeState(2)); }},
        {"Offset", [](ZQBaseAttribute* a) { static_cast<ZQAttributePoint*>(a)->setValue({5, 6}); }},
        {"Rotation", [](ZQBaseAttribute* a) { static_cast<ZQAttributeVector3D*>(a)->setValue({1, 2, 3}); }},
        {"Tint", [](ZQBaseAttribute* a) { static_cast<ZQAttributeColor*>(a)->mutableValue().a = 1; }},
        {"Frame", [](ZQBaseAttribute* a) { static_cast<ZQAttributeRect*>(a)->mutableValue().size.width = 9; }},
        {"Extent", [](ZQBaseAttribute* a) { static_cast<ZQAttributeSize*>(a)->mutableValue().height = 1; }},
        {"Colors", [](ZQBaseAttribute* a) { static_cast<ZQAttributeGradient*>(a)->setColorAt(0.5f, {1, 0, 0, 1}); }},
        {"Fields", [](ZQBaseAttribute* a) { static_cast<ZQAttributeStringMap*>(a)->mutableValue()["k"] = "v"; }},
        {"In", [](ZQBaseAttribute* a) { a->overridden = true; }},
        {"Out", [](ZQBaseAttribute* a) { a->overridden = true; }},
    };
    return changes;
}

// Models read from the same data, a copy of one of them and a model made afterwards:
// whatever is changed on one attribute of one of them stays with that one.
TEST_F(ZQSharedDefaultsTest, AChangeToOneModelNeverReachesAnother) {
    auto source = ZQTestModel::create("Source", everyFamily());
    const std::string defaults = packedAttributes(*source);
    for (const Change& change : everyChange()) {
        SCOPED_TRACE(change.name);
        auto first = readFrom(*source, 1000);
        auto second = readFrom(*source, 1001);
        auto copy = std::static_pointer_cast<ZQTestModel>(second->clone(false, false));
        auto third = readFrom(*source, 1002);
        auto madeLater = ZQTestModel::create("Source", everyFamily());
        for (ZQModel* changed : {first.get(), copy.get(), third.get()}) {
            ZQBaseAttribute* attribute = changed->attribute(change.name);
            ASSERT_NE(attribute, nullptr);
            EXPECT_EQ(attribute->model(), changed);
            change.apply(attribute);
        }
        // Packed under one id, the models differ only by what was changed on them.
        for (ZQModel* model : {first.get(), second.get(), copy.get(), third.get(), madeLater.get()})
            model->setId(source->id());
        EXPECT_EQ(packedAttributes(*second), defaults) << "a model read alike, and the copy's source";
        EXPECT_EQ(packedAttributes(*madeLater), defaults) << "a model made afterwards";
        const std::string changed = packedAttributes(*first);
        EXPECT_NE(changed, defaults);
        EXPECT_EQ(packedAttributes(*copy), changed);
        EXPECT_EQ(packedAttributes(*third), changed);
    }
}

// Data that only looks like the class's values (-0 for 0, a double where a float is
// written) is still read as written, whether or not equal-looking data came before.
TEST_F(ZQSharedDefaultsTest, ValuesThatOnlyResembleTheDefaultsAreKeptAsRead) {
    auto readSpeed = [&](const std::function<void(ZQPackContext&)>& putValue) {
        auto model = ZQTestModel::create("Read", everyFamily());
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext speed(c.zone());
                putValue(speed);
                c.putMap("Speed", speed);
                ZQPackContext offset(c.zone());
                offset.putVec2("value", {-0.0f, 2.0f});
                c.putMap("Offset", offset);
            },
            [&](ZQPackContext& c) { model->unpackAttributes(c); });
        return model;
    };
    struct Case {
        const char* what;
        std::function<void(ZQPackContext&)> put;
        bool negativeZero;
    };
    const Case cases[] = {
        {"zero", [](ZQPackContext& c) { c.putFloat("value", 0.0f); }, false},
        {"negative zero", [](ZQPackContext& c) { c.putFloat("value", -0.0f); }, true},
        {"zero again", [](ZQPackContext& c) { c.putFloat("value", 0.0f); }, false},
        {"double zero", [](ZQPackContext& c) { c.putDouble("value", 0.0); }, false},
        {"negative double zero", [](ZQPackContext& c) { c.putDouble("value", -0.0); }, true},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.what);
            auto model = readSpeed(test.put);
            const float speed = model->exactAttribute<ZQAttributeFloat>("Speed")->value();
            EXPECT_EQ(speed, 0.0f);
            EXPECT_EQ(std::signbit(speed), test.negativeZero);
            const cocos2d::Vec2 offset = model->exactAttribute<ZQAttributePoint>("Offset")->value();
            EXPECT_TRUE(std::signbit(offset.x));
            EXPECT_EQ(offset.y, 2.0f);
        }
    }
}

// Listing a model's attributes, read from data or not, gives every attribute of its class
// in order, each the model's own.
TEST_F(ZQSharedDefaultsTest, EveryAttributeIsListedInOrderAndOwnedByItsModel) {
    auto source = ZQTestModel::create("Source", everyFamily());
    std::vector<std::string> expected = {"Name"};
    for (const auto& decl : everyFamily()) expected.push_back(decl.name);
    auto first = readFrom(*source, 10);
    auto second = readFrom(*source, 11);
    auto fresh = ZQTestModel::create("Fresh", everyFamily());
    std::set<const ZQBaseAttribute*> seen;
    for (ZQModel* model : {first.get(), second.get(), fresh.get()}) {
        ASSERT_EQ(model->attributeCount(), static_cast<int>(expected.size()));
        const std::vector<ZQBaseAttribute*> listed = model->attributes();
        ASSERT_EQ(listed.size(), expected.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i]->name(), expected[i]);
            EXPECT_EQ(listed[i]->model(), model) << expected[i];
            EXPECT_EQ(model->attributeAt(static_cast<unsigned>(i)), listed[i]);
            EXPECT_EQ(model->attribute(expected[i]), listed[i]);
            EXPECT_EQ(model->attributeIndex(listed[i]), static_cast<int>(i));
            EXPECT_TRUE(seen.insert(listed[i]).second) << expected[i] << " is held by two models";
        }
    }
}

// A model read from data holds its own attributes and its class's stand-ins side by side;
// adding an attribute at a position, removing one, or renaming one, before or after, keeps
// every value read, the order of the rest, and the changes each model made to itself.
TEST_F(ZQSharedDefaultsTest, ChangingTheListKeepsEveryValueAndTheOrder) {
    auto source = ZQTestModel::create("Source", everyFamily());
    source->exactAttribute<ZQAttributeString>("Text")->setValue("read text");
    source->exactAttribute<ZQAttributeUInt>("Amount")->setValue(70);
    std::vector<std::string> names = {"Name"};
    for (const auto& decl : everyFamily()) names.push_back(decl.name);
    struct Case {
        const char* what;
        std::function<void(ZQModel&, std::vector<std::string>&)> change;
    };
    const Case cases[] = {
        {"added at 2",
         [](ZQModel& model, std::vector<std::string>& expected) {
             model.addAttribute(new ZQAttributeFloat(ZQKeyName("Added"), nullptr, 0), 2);
             expected.insert(expected.begin() + 2, "Added");
         }},
        {"removed",
         [](ZQModel& model, std::vector<std::string>& expected) {
             delete model.attribute("Count");
             expected.erase(std::find(expected.begin(), expected.end(), "Count"));
         }},
        {"renamed",
         [](ZQModel& model, std::vector<std::string>& expected) {
             model.attribute("Flag")->setName("Renamed Flag", true);
             *std::find(expected.begin(), expected.end(), "Flag") = "Renamed Flag";
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto model = readFrom(*source, 20);
        auto other = readFrom(*source, 21);
        static_cast<ZQAttributeDouble*>(model->attribute("Precise"))->setValue(0.5);
        std::vector<std::string> expected = names;
        test.change(*model, expected);
        const std::vector<ZQBaseAttribute*> listed = model->attributes();
        ASSERT_EQ(listed.size(), expected.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i]->name(), expected[i]);
            EXPECT_EQ(listed[i]->model(), model.get());
            EXPECT_EQ(model->attributeIndex(listed[i]), static_cast<int>(i));
        }
        EXPECT_EQ(model->exactAttribute<ZQAttributeString>("Text")->value(), "read text");
        EXPECT_EQ(model->exactAttribute<ZQAttributeUInt>("Amount")->value(), 70u);
        EXPECT_EQ(model->exactAttribute<ZQAttributeDouble>("Precise")->value(), 0.5);
        EXPECT_EQ(model->exactAttribute<ZQAttributeColor>("Tint")->value(), other->exactAttribute<ZQAttributeColor>("Tint")->value());
        EXPECT_NE(model->attribute("Tint"), other->attribute("Tint"));
        EXPECT_EQ(other->exactAttribute<ZQAttributeDouble>("Precise")->value(), 0.125) << "the other model is as read";
        EXPECT_EQ(other->attributeCount(), static_cast<int>(names.size()));
    }
}

// Threads that hand out the attributes of one model that they share, all at once, each get
// the one attribute the model holds at each name: no copy is lost or held twice.
TEST_F(ZQSharedDefaultsTest, ThreadsSharingAModelGetOneAttributePerName) {
    auto source = ZQTestModel::create("Source", everyFamily());
    std::vector<std::string> names;
    for (const auto& decl : everyFamily()) names.push_back(decl.name);
    for (int round = 0; round < 20; ++round) {
        auto model = readFrom(*source, 30);
        constexpr int kThreads = 4;
        std::vector<std::vector<ZQBaseAttribute*>> seen(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                auto held = model;  // each thread holds the model as a sharer does
                // Each thread walks the names from another place.
                for (size_t i = 0; i < names.size(); ++i)
                    seen[t].push_back(held->attribute(names[(i + static_cast<size_t>(t) * 5) % names.size()]));
            });
        for (std::thread& thread : threads) thread.join();
        const std::vector<ZQBaseAttribute*> listed = model->attributes();
        for (int t = 0; t < kThreads; ++t)
            for (size_t i = 0; i < names.size(); ++i) {
                const size_t index = (i + static_cast<size_t>(t) * 5) % names.size();
                EXPECT_EQ(seen[t][i], listed[index + 1]) << names[index];
            }
    }
}

}  // namespace
