/*
 * Checks two things the particles model holds outside its attributes: the script text, which is
 * packed under its own key, and the name of the effect file, which is derived from an id. Both
 * must survive cloning, though a clone gets a new id.
 */
#include <gtest/gtest.h>

#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelComponentParticles.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelComponentParticlesTest : public ZQSchemaComponentTest {};

TEST_F(ZQModelComponentParticlesTest, TheScriptTextTravelsBesideTheAttributes) {
    auto particles = ZQModelComponentParticles::create();
    // The length is given because the text contains a zero byte; without it the string would end
    // after "system x {", at 10 bytes instead of 26.
    const std::string bytes("system x {\0 technique {} }", 26);
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            // The object points into the bytes string and owns nothing, so that string has to
            // outlive the packing.
            msgpack_object binary;
            binary.type = MSGPACK_OBJECT_BIN;
            binary.via.bin.size = static_cast<uint32_t>(bytes.size());
            binary.via.bin.ptr = bytes.data();
            c.putObject("script", binary);
        },
        [&](ZQPackContext& c) { particles->unpackAttributes(c); });
    EXPECT_EQ(particles->script(), bytes);

    auto copy = ZQModelComponentParticles::create();
    zqtest::roundTripAttributes(*particles, *copy);
    EXPECT_EQ(copy->script(), bytes);

    auto unset = ZQModelComponentParticles::create();
    // An empty map is valid input: a missing script leaves the text empty and does not throw.
    zqtest::throughBytes([](ZQPackContext&) {}, [&](ZQPackContext& c) { unset->unpackAttributes(c); });
    EXPECT_EQ(unset->script(), "");

    // A script key that is present with the wrong type is an error, unlike a missing one.
    EXPECT_THROW(zqtest::throughBytes([](ZQPackContext& c) { c.putInt("script", 4); },
                                      [&](ZQPackContext& c) { unset->unpackAttributes(c); }),
                 msgpack::type_error);
}

TEST_F(ZQModelComponentParticlesTest, TheEffectFileIsNamedAfterTheModelThatCameWithTheGame) {
    auto particles = ZQModelComponentParticles::create();
    // The name follows the id set on the model, so 57 and then 1 give different files.
    particles->setId(57);
    EXPECT_EQ(particles->effectFileName(), "data/effects/ZQModelComponentParticles_ID57.pu");
    particles->setId(1);
    EXPECT_EQ(particles->effectFileName(), "data/effects/ZQModelComponentParticles_ID1.pu");

    // A copy has a new id but no file of its own: it plays its source's effect.
    particles->setScript("system x {}");
    auto copy = std::static_pointer_cast<ZQModelComponentParticles>(particles->clone(true, false));
    EXPECT_NE(copy->id(), particles->id());
    EXPECT_EQ(copy->script(), "system x {}");
    EXPECT_EQ(copy->effectFileName(), "data/effects/ZQModelComponentParticles_ID1.pu");
    // A second clone must pass on the first source's id: the file is still ID1, not one named
    // after the intermediate copy.
    auto copyOfCopy = std::static_pointer_cast<ZQModelComponentParticles>(copy->clone(true, false));
    EXPECT_EQ(copyOfCopy->effectFileName(), "data/effects/ZQModelComponentParticles_ID1.pu");
}

}  // namespace
