/*
 * Exercises links between attributes of different models: making, refusing, replacing, dropping,
 * copying and storing them. The fixture registers three models with the same ports and records the
 * events of two of them, so a test can tell what was linked and also who was told. The storage
 * tests write a connections map, pass it through bytes and read it into a separate model, whose
 * links then lead back to the fixture's models. The last test covers names that carry a model id.
 */
#include <gtest/gtest.h>

#include "model/ZQAttribute.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQModelTestBase.h"

namespace {

// A model with a sending port "Out", a receiving port "In" and a plain attribute.
const ZQAttributeTable& ports() {
    // The number is the connection type: 2 sends, 1 receives, and 0 takes no part in links.
    static const ZQAttributeTable table = {zqattr::port("Out", 2), zqattr::port("In", 1), zqattr::port("Plain", 0)};
    return table;
}

class ZQAttributeLinkTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override { return {"Out", "In", "Plain"}; }
    void SetUp() override {
        ZQModelTestBase::SetUp();
        for (auto* m : {&a, &b, &c}) {
            *m = ZQTestModel::create("M", ports());
            // Stored links name their partner by model id, so the models must be registered before
            // a test reads connections back.
            controller()->addModel(*m);
        }
        a->addConsumer(&aEvents);
        b->addConsumer(&bEvents);
    }
    // The recorders are declared after the models and so are destroyed before them. Removing them
    // here keeps a and b from holding pointers to consumers that are gone.
    void TearDown() override {
        a->removeConsumer(&aEvents);
        b->removeConsumer(&bEvents);
        ZQModelTestBase::TearDown();
    }
    static ZQBaseAttribute* port(const std::shared_ptr<ZQTestModel>& m, const char* name) { return m->attribute(name); }

    std::shared_ptr<ZQTestModel> a, b, c;
    ZQRecordingConsumer aEvents, bEvents;
};

TEST_F(ZQAttributeLinkTest, LinksJoinOnlyASenderAndAReceiverOnce) {
    const std::pair<const char*, const char*> refused[] = {{"Out", "Out"}, {"Plain", "In"}, {"In", "In"}};
    for (auto [from, to] : refused) {
        // The last argument is a silent flag. It is false here, so the empty record after the loop
        // shows that a refused link reports nothing even when reports are wanted.
        port(a, from)->connect(port(b, to), false);
        EXPECT_TRUE(port(a, from)->links().empty()) << from << " to " << to;
    }
    EXPECT_TRUE(aEvents.events.empty());

    port(a, "Out")->connect(port(b, "In"), false);
    ASSERT_EQ(port(b, "In")->links().size(), 1u);
    ASSERT_EQ(bEvents.events.size(), 1u);
    ASSERT_EQ(aEvents.events.size(), 1u);
    // Kind 1 reports a change of links; the same kind reaches a partner when the other end is
    // destroyed.
    EXPECT_EQ(bEvents.events[0].kind, 1);
    port(a, "Out")->connect(port(b, "In"), false);
    EXPECT_EQ(aEvents.events.size(), 1u) << "already linked";
}

TEST_F(ZQAttributeLinkTest, ASingleLinkAttributeDropsItsOldPartnerQuietly) {
    port(a, "Out")->multipleLinksAllowed = false;
    port(a, "Out")->connect(port(b, "In"), true);
    // Out may hold one link, so linking it to c drops b. The call is not silent, yet b hears
    // nothing of its loss.
    port(a, "Out")->connect(port(c, "In"), false);
    EXPECT_TRUE(port(b, "In")->links().empty());
    EXPECT_TRUE(bEvents.events.empty()) << "the dropped partner is not told";
    ASSERT_EQ(port(a, "Out")->links().size(), 1u);
    EXPECT_EQ(port(a, "Out")->links()[0], port(c, "In"));
}

TEST_F(ZQAttributeLinkTest, DisconnectingAndRetypingDropLinks) {
    port(a, "Out")->disconnect(port(b, "In"), false);
    port(a, "Out")->disconnectAll(false);
    // Dropping links that do not exist is no change, so neither call reports although both pass
    // false for silent.
    EXPECT_TRUE(aEvents.events.empty());

    port(a, "Out")->connect(port(b, "In"), true);
    port(a, "Out")->setConnectionType(2, false);
    EXPECT_EQ(port(a, "Out")->links().size(), 1u) << "the same type keeps links";
    port(a, "Out")->setConnectionType(1, false);
    EXPECT_TRUE(port(b, "In")->links().empty());
}

TEST_F(ZQAttributeLinkTest, ACopyLinksOnlyToPartnersThatAllowMoreLinks) {
    port(a, "Out")->connect(port(b, "In"), true);
    // The order matters: c's In is limited first, then a's Out takes its one place. The copy can
    // therefore link to b alone, and b's In ends with two links, one from a and one from the copy.
    port(c, "In")->multipleLinksAllowed = false;
    port(a, "Out")->connect(port(c, "In"), true);
    auto copy = ZQTestModel::create(*a);
    auto* copiedOut = copy->attribute("Out");
    ASSERT_EQ(copiedOut->links().size(), 1u);
    EXPECT_EQ(copiedOut->links()[0], port(b, "In"));
    EXPECT_EQ(port(b, "In")->links().size(), 2u);
}

TEST_F(ZQAttributeLinkTest, OnlyTheSendingSideWritesLinksAndReadingRemakesBoth) {
    port(a, "Out")->connect(port(b, "In"), true);
    port(a, "Out")->connect(port(c, "In"), true);
    std::string written;
    auto reread = ZQTestModel::create("M", ports());
    zqtest::throughBytes([&](ZQPackContext& ctx) { a->packConnections(ctx); },
                         [&](ZQPackContext& ctx) {
                             ZQPackContext in;
                             EXPECT_FALSE(ctx.getMap("In", in)) << "the receiving side writes nothing";
                             reread->unpackConnections(ctx);
                         });
    const auto& links = reread->attribute("Out")->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], port(b, "In"));
    EXPECT_EQ(links[1], port(c, "In"));
    // One link comes from a and the other from the model just read, so reading added the link on
    // the receiving side too.
    EXPECT_EQ(port(b, "In")->links().size(), 2u);
}

// A connections entry of a sending port, in any of its stored forms.
struct LinkForm {
    const char* what;
    unsigned singleId;             // 0: no single form
    std::vector<unsigned> ids;     // "connectedModels"
    // Matched to ids by position: names[i] is the port on the model ids[i].
    std::vector<std::string> names;  // "connectedAttributes"
    size_t expectedLinks;
};

TEST_F(ZQAttributeLinkTest, ReadsBothStoredFormsAndSkipsWhatCannotBeLinked) {
    const unsigned bId = b->id(), cId = c->id();
    // In the third form b is named by the single form and again by the array, which gives one
    // link, and c adds the second. In the fourth, 424242 is no model, b has an empty port name,
    // and c's Out is a sender like the reader's own port. In the last, c has no name at its
    // position, so b alone is linked.
    const LinkForm forms[] = {
        {"single form", bId, {}, {}, 1},
        {"single form with id 0 is ignored", 0, {}, {}, 0},
        {"both forms name one link once", bId, {bId, cId}, {"In", "In"}, 2},
        {"unknown model, empty name, wrong type skipped", 0, {424242, bId, cId}, {"In", "", "Out"}, 0},
        {"fewer names than models: the rest are skipped", 0, {bId, cId}, {"In"}, 1},
    };
    for (const LinkForm& form : forms) {
        SCOPED_TRACE(form.what);
        auto reader = ZQTestModel::create("Reader", ports());
        // The reader of the previous pass has been destroyed by now, and an attribute that goes
        // away tells its partners. Without this clear, those events would look like reports from
        // the current read.
        bEvents.events.clear();
        zqtest::throughBytes(
            [&](ZQPackContext& ctx) {
                ZQPackContext out(ctx.zone());
                if (form.singleId) {
                    out.putUInt("connectedModelId", form.singleId);
                    out.putString("attributeName", "In");
                }
                if (!form.ids.empty()) {
                    msgpack_object ids = zqpack::makeArray(ctx.zone(), static_cast<uint32_t>(form.ids.size()));
                    for (size_t i = 0; i < form.ids.size(); ++i) ids.via.array.ptr[i] = zqpack::makeUInt(form.ids[i]);
                    msgpack_object names = zqpack::makeArray(ctx.zone(), static_cast<uint32_t>(form.names.size()));
                    for (size_t i = 0; i < form.names.size(); ++i)
                        names.via.array.ptr[i] = zqpack::makeString(ctx.zone(), form.names[i]);
                    out.putObject("connectedModels", ids);
                    out.putObject("connectedAttributes", names);
                }
                ctx.putMap("Out", out);
            },
            [&](ZQPackContext& ctx) { reader->unpackConnections(ctx); });
        EXPECT_EQ(reader->attribute("Out")->links().size(), form.expectedLinks);
        EXPECT_TRUE(bEvents.events.empty()) << "links read from data are silent";
    }
}

TEST_F(ZQAttributeLinkTest, DestroyingAnAttributeTellsItsPartners) {
    port(a, "Out")->connect(port(b, "In"), true);
    // Deleting an attribute directly also takes it out of its model, so the lookup at the end of
    // the test finds null.
    delete port(a, "Out");
    EXPECT_TRUE(port(b, "In")->links().empty());
    ASSERT_FALSE(bEvents.events.empty());
    EXPECT_EQ(bEvents.events.back().kind, 1);
    EXPECT_EQ(aEvents.events.back().kind, 5) << "the owner learns it was detached";
    EXPECT_EQ(a->attribute("Out"), nullptr);
}

TEST_F(ZQAttributeLinkTest, ModelScopedNamesFindTheirModel) {
    EXPECT_EQ(modelScopedName(b, "Speed"), "zq_" + std::to_string(b->id()) + "_Speed");
    struct Case {
        std::string name;
        std::shared_ptr<ZQModel> expected;
    };
    // A scoped name has the form zq_id_name, so id 17 gives zq_17_Speed. The other names lack the
    // prefix, stop after it, or have an x where the number belongs, and give null.
    const Case cases[] = {{modelScopedName(b, "Speed"), b}, {"Speed", nullptr}, {"zq", nullptr}, {"zq_x_Speed", nullptr}};
    for (const Case& test : cases) {
        // The attribute sits on c while its name points to b, which proves that the model comes
        // from the name and not from the owner.
        auto* attribute = new ZQAttribute(test.name, c.get());
        EXPECT_EQ(attribute->scopedModel(), test.expected) << test.name;
        delete attribute;
    }
}

}  // namespace
