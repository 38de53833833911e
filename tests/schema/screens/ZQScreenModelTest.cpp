/*
 * Gives the screen model tests their shared helpers and a recording shell in place of a real one.
 * SetUp installs hooks that read and write the fixture's own fields, so a test first sets the
 * answers, such as destinationSectionId, then calls a model and checks the records, such as saves
 * or lockFlags. The free functions build expected description lines and feed packed port data to a
 * model.
 */
#include "schema/screens/ZQScreenModelTest.h"

#include "model/ZQPackValue.h"

const std::vector<std::string>& screenClassNames() {
    static const std::vector<std::string> names = {
        "ZQModelObjectLight",     "ZQModelObjectMirror",   "ZQModelObjectParticles", "ZQModelObjectParticlesEmitter",
        "ZQModelObjectPath",      "ZQModelObjectScreenJump", "ZQModelObjectSwipeControl", "ZQModelObjectTeleport",
        "ZQModelObjectTrail",     "ZQModelObjectUnlocker", "ZQModelObjectLabel",     "ZQModelLevelSection",
        "ZQModelScreen",          "ZQModelScreenStart",    "ZQModelScreenScene",     "ZQNodeScene",
        "ZQNodeUI",               "ZQNodeUIStart",         "ZQModelScene",           "ZQModelRandomNode",
    };
    return names;
}

std::vector<std::string> objectLines(const std::string& name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = {"Name: String '" + name + "'", "Position: Point (0, 0)", "Rotation: Float 0",
                                      "Scale: Point (1, 1)", "Opacity: Float 1", "Z Depth: Int 0",
                                      "Hidden: Bool false"};
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

std::vector<std::string> assetObjectLines(const std::string& name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = {"Asset: Asset none"};
    lines.insert(lines.end(), own.begin(), own.end());
    return objectLines(name, lines);
}

void readNavigationPorts(ZQModel& model, const std::vector<std::pair<unsigned, std::string>>& entries) {
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            c.putUInt("id", static_cast<unsigned>(model.id()));
            // The map gets its full size here, so the loop below has to fill each slot, key and
            // value.
            msgpack_object map = zqpack::makeMap(c.zone(), static_cast<uint32_t>(entries.size()));
            for (size_t i = 0; i < entries.size(); ++i) {
                map.via.map.ptr[i].key = zqpack::makeUInt(entries[i].first);
                map.via.map.ptr[i].val = zqpack::makeString(c.zone(), entries[i].second);
            }
            c.putObject("navAttrs", map);
        },
        [&](ZQPackContext& c) { model.unpackAttributes(c); });
}

void ZQScreenModelTest::SetUp() {
    ZQModelTestBase::SetUp();
    ZQSchemaHooks hooks;
    hooks.destinationSectionId = [this] { return destinationSectionId; };
    hooks.nextLevelSectionId = [this](int id) {
        // A section without an entry gives 0: with {7: 8}, section 7 gives 8 and section 8 gives
        // 0.
        auto it = nextSections.find(id);
        return it == nextSections.end() ? 0 : it->second;
    };
    hooks.openModel = [this](const std::shared_ptr<ZQModel>& model) {
        openedModels.push_back(model);
        return model;
    };
    hooks.isAdsRemoved = [this] { return adsRemoved; };
    hooks.unlockCharacter = [this](unsigned position) { unlockedCharacters.push_back(position); };
    hooks.saveSettings = [this] { ++saves; };
    // emplace stores 1, locked, if the key is new, so even a mere query leaves an entry behind.
    // The reference stays valid because std::map does not move its entries.
    hooks.lockFlag = [this](const std::string& key) -> uint8_t& { return lockFlags.emplace(key, 1).first->second; };
    ZQSchemaHooks::set(std::move(hooks));
}

void ZQScreenModelTest::TearDown() {
    // The hooks capture this fixture, so they are dropped before it goes away.
    ZQSchemaHooks::set({});
    ZQModelTestBase::TearDown();
}

std::set<std::string> ZQScreenModelTest::extraKeys() const {
    for (const std::string& name : screenClassNames())
        if (auto model = controller()->createModel(name)) model->collectKeys();
    // Read after the loop, since the collectKeys calls there gather the keys.
    std::set<std::string> keys = zqCollectedKeys();
    // Ports that the tests' data names.
    for (const char* name : {"Jump", "zq-nav", "zq-nav_Jump", "zq-nav_Menu", "Out 4", "Options", "Back"})
        keys.insert(name);
    return keys;
}
