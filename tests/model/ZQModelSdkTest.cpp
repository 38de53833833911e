/*
 * Checks a model that holds texts and string tables: the attributes it declares, how they survive
 * packing, how it looks up a format in a list, and how it joins two tables into one set of
 * arguments. The fixture gathers the model's own key names before a test runs, because attributes
 * are packed under keys from an installed table. Tests fill texts through setValue and tables
 * through setTable, then ask the model for its answers.
 */
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQModelTestBase.h"
#include "schema/ZQModelSdk.h"

namespace {

class ZQModelSdkTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override {
        // The collected set outlives this call, so names left by an earlier collection are dropped
        // before the temporary model adds its own.
        zqCollectedKeys().clear();
        ZQModelSdk("keys").collectKeys();
        return zqCollectedKeys();
    }
    static void setTable(ZQModel& model, const std::string& name, const ZQStringMap& value) {
        // The cast is unchecked: `name` must belong to an attribute of the table class. The whole
        // table is replaced, not merged.
        static_cast<ZQAttributeStringMap*>(model.attribute(name))->mutableValue() = value;
    }
};

TEST_F(ZQModelSdkTest, HasItsTextsAndTablesInOrderEmptyByDefault) {
    const std::pair<const char*, const char*> rows[] = {
        {"Name", "ZQAttributeString"},           {"GroupId", "ZQAttributeString"},
        {"SdkId", "ZQAttributeString"},          {"Platform", "ZQAttributeString"},
        {"SupportedFormats", "ZQAttributeString"}, {"ResourceStrings", "ZQAttributeString"},
        {"PrivacyPolicyUrl", "ZQAttributeString"}, {"FieldMap", "ZQAttributeStringMap"},
        {"IntegratorArgMap", "ZQAttributeStringMap"},
    };
    auto model = controller()->createModel("ZQModelSdk");
    ASSERT_NE(model, nullptr);
    const auto attributes = model->attributes();
    // A fatal check, because the loop below indexes `rows` by attribute position.
    ASSERT_EQ(attributes.size(), std::size(rows));
    for (size_t i = 0; i < attributes.size(); ++i) {
        EXPECT_EQ(attributes[i]->name(), rows[i].first);
        EXPECT_STREQ(attributes[i]->className(), rows[i].second);
    }
    auto sdk = ZQModelSdk::castFrom(model);
    EXPECT_EQ(sdk->groupId(), "");
    EXPECT_TRUE(sdk->integratorArguments().empty());

    auto copy = ZQModelSdk::create();
    copy->stringAttribute("SdkId")->setValue("beta", true);
    setTable(*copy, "IntegratorArgMap", {{"k", "v"}});
    auto restored = ZQModelSdk::create();
    zqtest::roundTripAttributes(*copy, *restored);
    EXPECT_EQ(restored->sdkId(), "beta");
    EXPECT_EQ(restored->integratorArguments(), (std::map<std::string, std::string>{{"k", "v"}}));
}

TEST_F(ZQModelSdkTest, AFormatIsSupportedWhenItBeginsAnItemOfTheList) {
    struct Case {
        const char* list;
        const char* format;
        bool supported;
    };
    // An item matches by its beginning, so "Banners" supports "Banner", but " Interstitial" after
    // a comma and a space does not support "Interstitial". Case counts, and an empty format is
    // refused although any text begins with it.
    const Case cases[] = {
        {"Banner,Interstitial", "Interstitial", true},
        {"Banner,Interstitial", "Banner", true},
        {"Banner,Interstitial", "Rewarded Video", false},
        {"Banners", "Banner", true},
        {"Banner, Interstitial", "Interstitial", false},
        {"Banner,Interstitial", "", false},
        {"", "Banner", false},
        {"banner", "Banner", false},
        {"Rewarded Video,Banner", "Rewarded Video", true},
        {"Ban", "Banner", false},
    };
    auto sdk = ZQModelSdk::create();
    for (const Case& c : cases) {
        sdk->stringAttribute("SupportedFormats")->setValue(c.list, true);
        EXPECT_EQ(sdk->supportsFormat(c.format), c.supported) << "\"" << c.list << "\" / \"" << c.format << "\"";
    }
}

TEST_F(ZQModelSdkTest, IntegratorArgumentsMergeBothTablesByKeyTheFieldMapWinning) {
    auto sdk = ZQModelSdk::create();
    setTable(*sdk, "FieldMap", {{"a", "1"}, {"k", "x"}});
    setTable(*sdk, "IntegratorArgMap", {{"k", "y"}, {"z", "2"}});
    // Both tables hold "k": "x" from FieldMap stays and "y" is dropped.
    const std::map<std::string, std::string> expected = {{"a", "1"}, {"k", "x"}, {"z", "2"}};
    EXPECT_EQ(sdk->integratorArguments(), expected);
}

TEST_F(ZQModelSdkTest, ACopyBindsOnlyAttributesOfExactlyTheirClass) {
    auto sdk = ZQModelSdk::create();
    setTable(*sdk, "IntegratorArgMap", {{"z", "2"}});
    ZQBaseAttribute* fieldMap = sdk->attribute("FieldMap");
    // The old table must leave first: a model refuses a second attribute of the same name, and the
    // text attribute below joins the model from its constructor.
    sdk->removeAttribute(fieldMap);
    delete fieldMap;
    auto* impostor = new ZQAttributeString("FieldMap", sdk.get());
    impostor->setValue("not a table", true);

    auto copy = std::static_pointer_cast<ZQModelSdk>(sdk->clone(false, false));
    // The clone carries a text under the name FieldMap, so only the pair of the other table comes
    // out.
    EXPECT_EQ(copy->integratorArguments(), (std::map<std::string, std::string>{{"z", "2"}}));
}

}  // namespace
