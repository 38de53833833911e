/*
 * Checks how a state model turns a "states" array of names into pairs of Bool ports, one input and
 * one output for each state. Most tests go through readStates, which packs the names and has a
 * fresh model unpack them, and compare the pairs as flat text from pairNames. The others clone or
 * repack such a model, feed it malformed values, or add and remove ports by hand to see that the
 * pair list follows the attributes.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelComponentState.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelComponentStateTest : public ZQSchemaComponentTest {
protected:
    std::set<std::string> extraKeys() const override {
        // Starting from the base set keeps the shared keys; the four names added are the ports of
        // the "Idle" and "Run" model that gets packed.
        auto keys = ZQSchemaComponentTest::extraKeys();
        keys.insert({"Idle", "Run", "O1", "O2"});
        return keys;
    }

    // A fresh state model that read these names under "states".
    std::shared_ptr<ZQModelComponentState> readStates(const std::vector<std::string>& names) {
        // The cast is unchecked, so the class named in the string has to be the class in the cast.
        auto model =
            std::static_pointer_cast<ZQModelComponentState>(controller()->createModel("ZQModelComponentState"));
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // The array and its strings are allocated in the zone of the context, so nothing
                // has to be freed here.
                msgpack_object array = zqpack::makeArray(c.zone(), static_cast<uint32_t>(names.size()));
                for (size_t i = 0; i < names.size(); ++i)
                    array.via.array.ptr[i] = zqpack::makeString(c.zone(), names[i]);
                c.putObject("states", array);
            },
            [&](ZQPackContext& c) { model->unpackAttributes(c); });
        return model;
    }

    // A side without a port is written as "-", so a lone input "Jump" gives "Jump/-". The order is
    // that of states().
    static std::vector<std::string> pairNames(const ZQModelComponentState& model) {
        std::vector<std::string> names;
        for (const auto& state : model.states())
            names.push_back((state.input ? state.input->name() : "-") + "/" +
                            (state.output ? state.output->name() : "-"));
        return names;
    }
};

TEST_F(ZQModelComponentStateTest, ReadingStateNamesMakesAPortPairForEach) {
    auto model = readStates({"Idle", "Run"});
    // Each state adds its input and then its output behind "Name" and "Self", so the ports of one
    // pair are neighbours.
    EXPECT_EQ(zqtest::describeAttributes(*model),
              (std::vector<std::string>{"Name: String 'State'", "Self: Port, out", "Idle: Bool false, in",
                                        "O1: Bool false, out", "Run: Bool false, in", "O2: Bool false, out"}));
    EXPECT_EQ(pairNames(*model), (std::vector<std::string>{"Idle/O1", "Run/O2"}));
    EXPECT_EQ(model->states()[0].input, model->attribute("Idle"));

    EXPECT_EQ(pairNames(*readStates({"", ""})), (std::vector<std::string>{"State1/O1", "State2/O2"}));
    // The repeated "Idle" makes no pair and uses up no output number, so "Run" gets "O2" and not
    // "O3".
    EXPECT_EQ(pairNames(*readStates({"Idle", "Idle", "Run"})), (std::vector<std::string>{"Idle/O1", "Run/O2"}));
    // "Self" is already the name of an attribute of the model, so that state is dropped and "Run"
    // becomes the first pair.
    EXPECT_EQ(pairNames(*readStates({"Self", "Run"})), (std::vector<std::string>{"Run/O1"}));
}

TEST_F(ZQModelComponentStateTest, AStateNamedLikeAGeneratedOutputIsSkippedAndLogged) {
    auto model = readStates({"O1", "O3", "B", "C"});
    // "O1" would be named like its own output; "C" would get "O3", taken by a state.
    EXPECT_EQ(pairNames(*model), (std::vector<std::string>{"O3/O1", "B/O2"}));
    // "Name" and "Self" plus two pairs make six: a skipped state leaves neither of its ports
    // behind.
    EXPECT_EQ(model->attributeCount(), 6);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("'O1'"), std::string::npos);
    EXPECT_NE(logLines[1].find("'C'"), std::string::npos);
}

TEST_F(ZQModelComponentStateTest, PacksTheStateNamesInOrder) {
    auto source = readStates({"Idle", "Run"});
    auto copy = std::static_pointer_cast<ZQModelComponentState>(controller()->createModel("ZQModelComponentState"));
    zqtest::roundTripAttributes(*source, *copy);
    EXPECT_EQ(pairNames(*copy), (std::vector<std::string>{"Idle/O1", "Run/O2"}));
    EXPECT_EQ(zqtest::describeAttributes(*copy), zqtest::describeAttributes(*source));
}

TEST_F(ZQModelComponentStateTest, AStatesValueThatIsNotTextIsATypeError) {
    auto model = ZQModelComponentState::create();
    auto read = [&](const std::function<msgpack_object(msgpack_zone*)>& value) {
        zqtest::throughBytes([&](ZQPackContext& c) { c.putObject("states", value(c.zone())); },
                             [&](ZQPackContext& c) { model->unpackAttributes(c); });
    };
    // A single text is not taken as a list of one.
    EXPECT_THROW(read([](msgpack_zone* z) { return zqpack::makeString(z, "Idle"); }), msgpack::type_error);
    EXPECT_THROW(read([](msgpack_zone* z) {
                     msgpack_object array = zqpack::makeArray(z, 1);
                     // The container is right here and only the element is wrong, so the elements
                     // have to be type checked too.
                     array.via.array.ptr[0] = zqpack::makeInt(4);
                     return array;
                 }),
                 msgpack::type_error);
}

TEST_F(ZQModelComponentStateTest, ACloneHasItsOwnPairs) {
    auto source = readStates({"Idle", "Run"});
    auto copy = std::static_pointer_cast<ZQModelComponentState>(source->clone(false, false));
    ASSERT_EQ(pairNames(*copy), (std::vector<std::string>{"Idle/O1", "Run/O2"}));
    // Comparing pointers matters here: a list still pointing at the ports of the source would give
    // the same names and pass the check above.
    EXPECT_EQ(copy->states()[1].input, copy->attribute("Run"));
    EXPECT_EQ(copy->states()[1].output, copy->attribute("O2"));
}

TEST_F(ZQModelComponentStateTest, PortsJoiningOrLeavingTheModelKeepTheListInStep) {
    auto model = readStates({"Idle", "Run"});
    auto* lone = new ZQAttributeBool("Jump", nullptr);
    // Type 1 makes the port an input and type 2, below, an output. The type is set before
    // setModel, so the port has its direction when it joins the model.
    lone->setConnectionType(1, true);
    lone->setModel(model.get());
    EXPECT_EQ(pairNames(*model), (std::vector<std::string>{"Idle/O1", "Run/O2", "Jump/-"}));

    auto* output = new ZQAttributeBool("O3", nullptr);
    output->setConnectionType(2, true);
    output->setModel(model.get());
    // The new output fills the open side of the "Jump" pair instead of starting a pair of its own.
    EXPECT_EQ(pairNames(*model), (std::vector<std::string>{"Idle/O1", "Run/O2", "Jump/O3"}));

    ZQBaseAttribute* run = model->attribute("Run");
    model->removeAttribute(run);
    // removeAttribute only detaches the port, so the caller has to delete it.
    delete run;
    EXPECT_EQ(pairNames(*model), (std::vector<std::string>{"Idle/O1", "Jump/O3"}));
    EXPECT_NE(model->attribute("O2"), nullptr) << "the other side stays, unlisted";
}

}  // namespace
