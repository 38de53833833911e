/*
 * Checks a linker, whose two ends refer to entity assets by id. The fixture registers two assets
 * and a camera with the controller, and read() hands the linker a connections map with the present
 * key, the older key or both. The tests then look at the end itself and at the reference lists of
 * the assets, which have to change together.
 */
#include <gtest/gtest.h>

#include "model/ZQPackTypeError.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelEntityLinkerTest : public ZQSchemaComponentTest {
protected:
    std::set<std::string> extraKeys() const override {
        auto keys = ZQSchemaComponentTest::extraKeys();
        keys.insert({"entityA", "entityB"});
        return keys;
    }

    // The base set-up runs first, and the models are then added so that their ids can be resolved
    // by the reads.
    void SetUp() override {
        ZQSchemaComponentTest::SetUp();
        // The casts to the common base give the braced list a single element type, which the loop
        // needs.
        for (const auto& model : {std::static_pointer_cast<ZQModel>(first), std::static_pointer_cast<ZQModel>(second),
                                  std::static_pointer_cast<ZQModel>(camera)})
            controller()->addModel(model);
    }

    // Reads a connections map: "Entity A" naming `current` (none for -1, an entry without
    // "value" for 0), and the older "entityA" naming `older` (absent for -1).
    void read(int current, int older) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // -1 leaves the key out, while 0 writes an entry that names nothing. The two
                // differ: a missing key is no instruction, an empty entry clears the end.
                if (current >= 0) {
                    ZQPackContext entry(c.zone());
                    entry.putBool("overridden", false);
                    if (current > 0) entry.putUInt("value", static_cast<unsigned>(current));
                    c.putMap("Entity A", entry);
                }
                if (older >= 0) c.putUInt("entityA", static_cast<unsigned>(older));
            },
            [&](ZQPackContext& c) { linker->unpackConnections(c); });
    }

    std::shared_ptr<ZQModelEntityLinker> linker =
        std::static_pointer_cast<ZQModelEntityLinker>(controller()->createModel("ZQModelEntityLinker"));
    std::shared_ptr<ZQModelEntityAsset> first = ZQModelEntityAsset::create("First");
    std::shared_ptr<ZQModelEntityAsset> second = ZQModelEntityAsset::create("Second");
    std::shared_ptr<ZQModelCamera> camera = ZQModelCamera::create();
};

TEST_F(ZQModelEntityLinkerTest, TheEndsAreReadFromTheirReferencesAndFromOlderKeys) {
    EXPECT_EQ(linker->name(), "Linker");
    read(-1, first->id());
    EXPECT_EQ(linker->entityA(), first);
    // The older key fills the same "Entity A" attribute, so the asset lists that attribute as its
    // reference.
    EXPECT_EQ(first->referencingAttributes(), (std::vector<ZQBaseAttribute*>{linker->attribute("Entity A")}));

    // Both keys are present and disagree; the result is the asset from the older one.
    read(second->id(), first->id());
    EXPECT_EQ(linker->entityA(), first) << "the older key is read last";
    read(second->id(), -1);
    EXPECT_EQ(linker->entityA(), second);
    // Moving the end to the second asset also has to take the reference off the first.
    EXPECT_TRUE(first->referencingAttributes().empty());

    read(0, -1);
    EXPECT_EQ(linker->entityA(), nullptr) << "an entry without an id empties the end";
    read(camera->id(), -1);
    EXPECT_EQ(linker->entityA(), nullptr) << "a camera is no entity asset";
    // The older key checks the class as well, so a camera id leaves the end empty here too.
    read(-1, camera->id());
    EXPECT_EQ(linker->entityA(), nullptr);
    EXPECT_EQ(linker->entityB(), nullptr);
}

TEST_F(ZQModelEntityLinkerTest, CopiesShareTheEnds) {
    read(first->id(), -1);
    auto copy = ZQModelEntityLinker::fromModel(linker->clone(false, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->entityA(), first);
    // One reference belongs to the linker and one to its copy.
    EXPECT_EQ(first->referencingAttributes().size(), 2u);
    EXPECT_EQ(ZQModelEntityLinker::fromModel(camera), nullptr);
}

TEST_F(ZQModelEntityLinkerTest, AnOlderEndThatIsNotAnIdIsATypeError) {
    // The older key holds a bare id, so a text there raises an error instead of being looked up as
    // a name.
    EXPECT_THROW(zqtest::throughBytes([](ZQPackContext& c) { c.putString("entityA", "First"); },
                                      [&](ZQPackContext& c) { linker->unpackConnections(c); }),
                 msgpack::type_error);
}

}  // namespace
