/*
 * Sends object models through the byte form of a game's data and checks that nothing is lost on
 * the way. The helpers write a small map with one pack context and let a model read it from
 * another, texts through unpackAttributes() and references through unpackConnections(). A
 * reference travels only as the id of its target, so the target has to be registered with the
 * controller before the model reads it. For each class of a table, expectObjectValuesSurvive()
 * changes a source model, gives its references targets, and compares a second model read from its
 * bytes, and then a clone, with it.
 */
#include "schema/objects/ZQObjectModelTest.h"

#include <map>

#include "model/ZQBaseAttribute.h"
#include "support/ZQTestModel.h"

const std::vector<std::string>& objectClassNames() {
    // Built on the first call, so it does not depend on the order in which the globals of
    // different files are initialised. The returned reference stays valid afterwards.
    static const std::vector<std::string> names = {
        "ZQModelAsset", "ZQModelAssetCharacter", "ZQModelAssetObstacle", "ZQModelAssetPowerup", "ZQModelLinker",
        "ZQModelObject", "ZQModelObjectAccelerometer", "ZQModelObjectAsset", "ZQModelObjectAssetCharacter",
        "ZQModelObjectAssetPowerup", "ZQModelObjectAssetUnit", "ZQModelObjectBackground", "ZQModelObjectButton",
        "ZQModelObjectButtonCharacterUnlock", "ZQModelObjectButtonControl", "ZQModelObjectButtonFacebook",
        "ZQModelObjectButtonPowerup", "ZQModelObjectButtonPurchase", "ZQModelObjectButtonRevokeConsent",
        "ZQModelObjectButtonSoundControl", "ZQModelObjectButtonSwitch", "ZQModelObjectButtonUrl",
        "ZQModelObjectCharacterSelector", "ZQModelObjectEntityProxy", "ZQModelObjectEventObserver", "ZQModelObjectFlag",
        "ZQModelObjectGatekeeper", "ZQModelObjectGroup", "ZQModelObjectImage", "ZQModelObjectInstance",
        "ZQModelObjectLoadingBar", "ZQModelObjectLockButton", "ZQModelObjectLogic", "ZQModelObjectManipulator",
        "ZQModelSubScene",
    };
    return names;
}

std::set<std::string> ZQObjectModelTest::extraKeys() const {
    for (const std::string& name : objectClassNames())
        if (auto model = controller()->createModel(name)) model->collectKeys();
    // Entity proxies and sub-scenes hold entity assets.
    controller()->createModel("ZQModelEntityAsset")->collectKeys();
    // The keys gather in one shared store, so it is read only after every model above has added
    // its own.
    std::set<std::string> keys = zqCollectedKeys();
    // "Glow" is an attribute that the entity proxy test adds to an entity at run time, so a fresh
    // entity asset would not supply it.
    for (const char* name : {"Play", "Action", "Time", "Level 2", "Proxy", "Glow"}) keys.insert(name);
    return keys;
}

void ZQObjectModelTest::readText(ZQModel& model, const std::string& attributeName, const std::string& text) {
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            // The result has the shape {attributeName: {"value": text}}. Other attributes of the
            // model get no entry.
            ZQPackContext entry(c.zone());
            entry.putString("value", text);
            c.putMap(attributeName, entry);
        },
        [&](ZQPackContext& c) { model.unpackAttributes(c); });
}

void ZQObjectModelTest::readReference(ZQModel& model, const std::string& attributeName,
                                      const std::shared_ptr<ZQModel>& target) {
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            // A target with id 12 read into "Asset" is written as {"Asset": {"value": 12}}. The
            // target must not be null, as its id is taken here.
            ZQPackContext entry(c.zone());
            entry.putUInt("value", static_cast<unsigned>(target->id()));
            c.putMap(attributeName, entry);
        },
        [&](ZQPackContext& c) { model.unpackConnections(c); });
}

namespace {

// A class of model that each reference class accepts as its target.
const std::map<std::string, std::string> kTargetClassOfReference = {
    {"ZQAttributeSound", "ZQModelSound"},
    {"ZQAttributeAnimation", "ZQModelAnimation"},
    {"ZQAttributeSprite", "ZQModelSpriteContainer"},
    {"ZQAttributeShape", "ZQModelPolygon"},
    {"ZQAttributeAsset", "ZQModelAssetObstacle"},
    {"ZQAttributeObject", "ZQModelObjectImage"},
    {"ZQAttributeObjectAsset", "ZQModelObjectAssetUnit"},
};

// Each reference of the model given a registered target of its class, written as data
// and read back into the model: the attribute names and their targets.
std::map<std::string, std::shared_ptr<ZQModel>> giveEveryReferenceATarget(ZQModel& model) {
    auto* controller = ZQModelController::getInstance();
    std::map<std::string, std::shared_ptr<ZQModel>> targets;
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            for (ZQBaseAttribute* attribute : model.attributes()) {
                auto it = kTargetClassOfReference.find(attribute->className());
                // An attribute whose class is not in the map is passed over without a failure, so
                // a new reference class needs an entry there before its references are tested.
                if (it == kTargetClassOfReference.end()) continue;
                auto target = controller->createModel(it->second);
                // Registered before its id is written, so that the model can find the target by
                // that id when it reads the bytes.
                controller->addModel(target);
                targets[attribute->name()] = target;
                ZQPackContext entry(c.zone());
                entry.putUInt("value", static_cast<unsigned>(target->id()));
                c.putMap(attribute->name(), entry);
            }
        },
        [&](ZQPackContext& c) { model.unpackConnections(c); });
    return targets;
}

}  // namespace

void expectObjectValuesSurvive(const std::vector<ExpectedClass>& table) {
    auto* controller = ZQModelController::getInstance();
    for (const ExpectedClass& expected : table) {
        SCOPED_TRACE(expected.className);
        auto source = controller->createModel(expected.className);
        auto fresh = controller->createModel(expected.className);
        // ASSERT leaves the whole function, so a class the registry cannot make also ends the
        // check of the rows after it.
        ASSERT_NE(source, nullptr);
        // Names stay: a button's port takes its model's name when read, which tests of their own cover.
        for (ZQBaseAttribute* attribute : source->attributes())
            if (attribute->name() != "Name") zqtest::changeAttribute(*attribute);
        const auto targets = giveEveryReferenceATarget(*source);
        for (const auto& [name, target] : targets) EXPECT_EQ(source->attribute(name)->referencedModel(), target) << name;
        const auto changed = zqtest::describeAttributes(*source);
        // A class with a single attribute may have nothing but its name, which is left unchanged
        // above. For the others the texts must differ from those of an untouched model, or the
        // comparisons below would pass without proving anything.
        if (source->attributeCount() > 1) {
            ASSERT_NE(changed, zqtest::describeAttributes(*fresh));
        }

        // Values and references are packed as two separate maps, so both trips are needed before
        // fresh can equal the source.
        zqtest::roundTripAttributes(*source, *fresh);
        zqtest::throughBytes([&](ZQPackContext& c) { source->packConnections(c); },
                             [&](ZQPackContext& c) { fresh->unpackConnections(c); });
        EXPECT_EQ(zqtest::describeAttributes(*fresh), changed);
        for (const auto& [name, target] : targets) EXPECT_EQ(fresh->attribute(name)->referencedModel(), target) << name;

        auto copy = source->clone(false, false);
        EXPECT_EQ(copy->className(), expected.className);
        EXPECT_EQ(zqtest::describeAttributes(*copy), changed);
    }
}
