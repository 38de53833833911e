/*
 * Checks a level path, which keeps a position for each child under the child's id, and the level
 * border, which corrects some of its values when it is read. readPositions builds a
 * "childrenPosMap" from raw keys and values and reads it into a fresh path, so the tests can pass
 * valid and malformed maps alike. The positions are then followed through packing and cloning,
 * where the ids of the children may change. The remaining tests cover the number behind the shape
 * text and the mending of borders.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelLevelPathTest : public ZQSchemaComponentTest {
protected:
    // Reads a "childrenPosMap" of the given keys and values into a fresh path.
    std::shared_ptr<ZQModelLevelPath> readPositions(const std::vector<std::pair<msgpack_object, msgpack_object>>& map) {
        auto path = ZQModelLevelPath::create();
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                msgpack_object object = zqpack::makeMap(c.zone(), static_cast<uint32_t>(map.size()));
                for (size_t i = 0; i < map.size(); ++i) {
                    // Keys and values arrive as finished objects, so a test can put in types that
                    // a path would not write itself.
                    object.via.map.ptr[i].key = map[i].first;
                    object.via.map.ptr[i].val = map[i].second;
                }
                c.putObject("childrenPosMap", object);
            },
            [&](ZQPackContext& c) { path->unpackAttributes(c); });
        return path;
    }
};

TEST_F(ZQModelLevelPathTest, ChildPositionsAreReadAndPackedByChildId) {
    // The second position is packed as an integer and has to come out as 3.0, so whole numbers are
    // accepted as well as floats.
    auto path =
        readPositions({{zqpack::makeUInt(5), zqpack::makeFloat(12.5f)}, {zqpack::makeUInt(9), zqpack::makeInt(3)}});
    float position = -1;
    EXPECT_TRUE(path->childPosition(5, position));
    EXPECT_EQ(position, 12.5f);
    EXPECT_TRUE(path->childPosition(9, position));
    EXPECT_EQ(position, 3.0f);
    // A miss returns false and leaves the output at the 3 from the lookup before, so callers have
    // to test the result.
    EXPECT_FALSE(path->childPosition(7, position));
    EXPECT_EQ(position, 3.0f) << "left alone";

    auto copy = ZQModelLevelPath::create();
    zqtest::roundTripAttributes(*path, *copy);
    EXPECT_EQ(copy->childrenPositions(), path->childrenPositions());

    auto empty = ZQModelLevelPath::create();
    zqtest::throughBytes([&](ZQPackContext& c) { empty->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             // A path without positions still writes the key, with an empty map.
                             const msgpack_object* map = c.find("childrenPosMap");
                             ASSERT_NE(map, nullptr);
                             EXPECT_EQ(map->type, MSGPACK_OBJECT_MAP);
                             EXPECT_EQ(map->via.map.size, 0u);
                         });
}

TEST_F(ZQModelLevelPathTest, MalformedPositionsAreTypeErrors) {
    // The text value is made before any context exists, so it needs a zone of its own, which has
    // to stay alive until the reads are done.
    msgpack_zone* zone = msgpack_zone_new(256);
    // The value is fine here and the key is at fault: child ids are unsigned, so -1 is refused.
    EXPECT_THROW(readPositions({{zqpack::makeInt(-1), zqpack::makeFloat(1)}}), msgpack::type_error);
    EXPECT_THROW(readPositions({{zqpack::makeUInt(5), zqpack::makeString(zone, "far")}}), msgpack::type_error);
    msgpack_zone_free(zone);
}

TEST_F(ZQModelLevelPathTest, CopiesKeepThePositionsOfTheirChildren) {
    auto path = ZQModelLevelPath::create();
    auto child = ZQModelCamera::create();
    path->addChild(child);
    path->setChildPosition(static_cast<unsigned>(child->id()), 12.5f);

    auto deep = ZQModelLevelPath::castFrom(path->clone(true, false));
    ASSERT_EQ(deep->children().size(), 1u);
    const unsigned cloneId = static_cast<unsigned>(deep->children()[0]->id());
    EXPECT_NE(cloneId, static_cast<unsigned>(child->id()));
    // The deep copy has a new child with a new id, so its position has to move to that id. Under
    // the old id the copied child would have no position.
    EXPECT_EQ(deep->childrenPositions(), (std::map<unsigned, float>{{cloneId, 12.5f}}));

    auto shallow = ZQModelLevelPath::castFrom(path->clone(false, false));
    // A shallow copy keeps the positions under the ids of the original children.
    EXPECT_EQ(shallow->childrenPositions(), (std::map<unsigned, float>{{static_cast<unsigned>(child->id()), 12.5f}}));
    EXPECT_EQ(ZQModelLevelPath::fromModel(child), nullptr);
}

TEST_F(ZQModelLevelPathTest, TheShapeNumberFollowsTheShapeText) {
    auto path = ZQModelLevelPath::create();
    auto* shape = path->exactAttribute<ZQAttributeStringList>("Shape");
    // The first four texts number from 0 in this order. "kCube" gives 4 and must not be mistaken
    // for the longer names that begin with it.
    for (const auto& [text, number] : std::vector<std::pair<std::string, int>>{
             {"kStrip", 0}, {"kCylinder", 1}, {"kCubeInside", 2}, {"kCubeOutside", 3}, {"", 4}, {"kCube", 4}}) {
        shape->setValue(text);
        EXPECT_EQ(path->shape(), number) << text;
    }
}

TEST_F(ZQModelLevelPathTest, BordersAreMendedOnLoading) {
    struct Case {
        int type, index;
        bool drawPath;
        int readIndex;
        const char* readShape;
    };
    // Type 1 turns index 3 into 255, type 0 turns index 7 into 0, and type 2 keeps its 7. The
    // third case also has "Draw Path" off, which is read back as the shape "kNone".
    for (const Case& c : std::vector<Case>{{1, 3, true, 255, ""}, {0, 7, true, 0, ""}, {2, 7, false, 7, "kNone"}}) {
        auto source = ZQModelLevelBorder::create();
        source->exactAttribute<ZQAttributeInt>("Border Type")->setValue(c.type);
        source->exactAttribute<ZQAttributeInt>("Border Index")->setValue(c.index);
        source->exactAttribute<ZQAttributeBool>("Draw Path")->setValue(c.drawPath);
        auto border = ZQModelLevelBorder::create();
        zqtest::roundTripAttributes(*source, *border);
        EXPECT_EQ(border->borderIndex(), c.readIndex);
        EXPECT_EQ(border->drawShape(), c.readShape);
        // This holds in the third case too, where false was packed: the switch comes back on and
        // the shape alone says that nothing is drawn.
        EXPECT_TRUE(border->exactAttribute<ZQAttributeBool>("Draw Path")->value());
    }
}

}  // namespace
