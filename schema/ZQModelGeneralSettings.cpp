/*
 * Declares the game's settings as a table of named attributes, reads and writes them together with
 * a map of strings per platform, and hands out the one shared instance. The getters read through
 * pointers that the table binds and fall back to a fixed value when a pointer is null. Unpacking
 * reads the attributes first, because the later steps use them: the last id goes to the model
 * controller and a zero design size is replaced. SDK descriptions have no field here; they are
 * searched for among the children.
 */
#include "schema/ZQModelGeneralSettings.h"

#include <algorithm>
#include <atomic>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackValue.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelSdk.h"

namespace {

using Settings = ZQBaseModelGeneralSettings;

// Serves as the table's default, as the getter's fallback and as the replacement for an unpacked
// zero size, so the three cases agree.
const cocos2d::Size kDefaultDesignSize(640.0f, 1136.0f);

// Text getters return references, so the null case needs a string that outlives the call; the
// static one serves them all.
const std::string& settingsText(const ZQAttributeString* attribute) {
    static const std::string empty;
    return attribute ? attribute->value() : empty;
}

// The main thread and the loader thread both reach the instance (at different times, by
// the hand-over of loading); the pointer itself is swapped atomically.
std::shared_ptr<ZQModelGeneralSettings>& instanceSlot() {
    // A local static is built on the first call, so the slot is ready even when a static
    // initializer elsewhere asks for the settings.
    static std::shared_ptr<ZQModelGeneralSettings> instance;
    return instance;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelGeneralSettings::attributeTable() {
    // Built once and shared by all instances, which works because bind takes a pointer to a member
    // and not an address inside one object. Entries without bind have no field in the class and
    // are reached by name, as the constructor does with "Icon".
    static const ZQAttributeTable table = {
        zqattr::text("KR Version").bind(&Settings::m_krVersion),
        zqattr::uinteger("Last ID").bind(&Settings::m_lastId),
        zqattr::of<ZQAttributeOrientation>("Orientation").bind(&Settings::m_orientation),
        zqattr::frameEdgeState("Edge 0"),
        zqattr::frameEdgeState("Edge 1"),
        zqattr::frameEdgeState("Edge 2"),
        zqattr::frameEdgeState("Edge 3"),
        zqattr::of<ZQAttributeScreenAdjustment>("Screen Adjustment").bind(&Settings::m_screenAdjustment),
        zqattr::real("Game Angle Direction").bind(&Settings::m_gameAngleDirection),
        zqattr::boolean("Use Encryption"),
        zqattr::boolean("Scenes Randomized", true).bind(&Settings::m_scenesRandomized),
        zqattr::rect("Object Frame"),
        zqattr::size("Design Size", kDefaultDesignSize.width, kDefaultDesignSize.height).bind(&Settings::m_designSize),
        zqattr::text("Score Type", "Distance").bind(&Settings::m_scoreType),
        zqattr::text("Share Screen", "Game Field Screen").bind(&Settings::m_shareScreen),
        zqattr::text("Version Number", "1.0"),
        zqattr::text("Application Name", "Untitled").bind(&Settings::m_applicationName),
        zqattr::text("Comments", "add comments here"),
        zqattr::text("Reset text",
                     "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
                     "Are you sure you want to do that?")
            .bind(&Settings::m_resetText),
        zqattr::text("Not Enough Currency Text", "Sorry, you don't have enough currency!")
            .bind(&Settings::m_notEnoughCurrencyText),
        zqattr::text("Build Date"),
        zqattr::text("User ID").bind(&Settings::m_userId),
        zqattr::of<ZQAttributeSprite>("Icon"),
        zqattr::key("Move Up Key", 16777235),
        zqattr::key("Move Down Key", 16777237),
        zqattr::key("Move Left Key", 16777234),
        zqattr::key("Move Right Key", 16777236),
        zqattr::key("Motor CW Key", 88),
        zqattr::key("Motor CCW Key", 90),
        zqattr::key("Rotate Left Key", 44),
        zqattr::key("Rotate Right Key", 46),
        zqattr::key("Shoot Key", 32),
        zqattr::key("Jump Key", 74),
        zqattr::text("Network Order"),
    };
    return table;
}

ZQBaseModelGeneralSettings::ZQBaseModelGeneralSettings(const std::string& name) : ZQModel(name) {
    // Has to come first: the lookup of "Icon" below finds nothing until the attributes are
    // declared.
    declareAttributes(this, attributeTable());
    // The editor keeps the game's icon out of the texture atlases.
    if (auto* icon = exactAttribute<ZQAttributeSprite>("Icon")) icon->setExcludedFromAtlas(true);
}

// The platform tables are a plain member and not an attribute, so they are copied explicitly. The
// public game-field members are not listed, so a copy starts them at the header's defaults.
ZQBaseModelGeneralSettings::ZQBaseModelGeneralSettings(const ZQBaseModelGeneralSettings& source)
    : ZQModel(source), m_platformSpecificValues(source.m_platformSpecificValues) {
    bindAttributes(this, attributeTable());
}

const std::string& Settings::krVersion() const { return settingsText(m_krVersion); }
unsigned Settings::lastId() const { return m_lastId ? m_lastId->value() : 0; }
Settings::Orientation Settings::orientation() const {
    return m_orientation ? m_orientation->value() : Orientation::kPortrait;
}
Settings::ScreenAdjustment Settings::screenAdjustment() const {
    return m_screenAdjustment ? m_screenAdjustment->value() : ScreenAdjustment::kNoBorder;
}
const cocos2d::Size& Settings::designSize() const { return m_designSize ? m_designSize->value() : kDefaultDesignSize; }
float Settings::gameAngleDirection() const { return m_gameAngleDirection ? m_gameAngleDirection->value() : 0.0f; }
// The fallback repeats the table's default of true; change both together.
bool Settings::scenesRandomized() const { return m_scenesRandomized ? m_scenesRandomized->value() : true; }
const std::string& Settings::scoreType() const { return settingsText(m_scoreType); }
const std::string& Settings::shareScreen() const { return settingsText(m_shareScreen); }
const std::string& Settings::applicationName() const { return settingsText(m_applicationName); }
const std::string& Settings::resetText() const { return settingsText(m_resetText); }
const std::string& Settings::notEnoughCurrencyText() const { return settingsText(m_notEnoughCurrencyText); }
const std::string& Settings::userId() const { return settingsText(m_userId); }

std::optional<std::string> Settings::platformSpecificValue(const std::string& platform, const std::string& name) const {
    auto table = m_platformSpecificValues.find(platform);
    if (table == m_platformSpecificValues.end()) return std::nullopt;
    auto value = table->second.find(name);
    // If "iOS" holds only "a" = "5", then "iOS" with "a" gives "5", "iOS" with "b" gives a present
    // but empty string, and "Android" with "a" gives nullopt from the test above.
    return value == table->second.end() ? std::string() : value->second;
}

std::vector<std::shared_ptr<ZQModelSdk>> Settings::sdkModels() const {
    std::vector<std::shared_ptr<ZQModelSdk>> result;
    // The class test has to precede the cast, since static_pointer_cast checks nothing itself.
    // Null children are passed over.
    for (const auto& child : children())
        if (child && child->isKindOf(ZQModelSdk::staticClassId())) result.push_back(std::static_pointer_cast<ZQModelSdk>(child));
    return result;
}

std::shared_ptr<ZQModelSdk> Settings::findSdk(const std::string& platform, const std::string& groupId,
                                              const std::string& sdkId) const {
    // The list is built anew from the children on each call, so the search sees children added or
    // removed since the last one.
    for (const auto& sdk : sdkModels())
        if (sdk->platform() == platform && sdk->groupId() == groupId && sdk->sdkId() == sdkId) return sdk;
    return nullptr;
}

float Settings::selectedCharacterGameOverDelay(int selectedIndex) {
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    // With three characters the indexes 0 to 2 pass, while -1 and 3 give 1 second, as does every
    // index when no character is registered.
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= characters.size()) return 1.0f;
    const auto& character = characters[static_cast<size_t>(selectedIndex)];
    // The longer time wins, so neither is cut short: a flash of 0.5 and a delay of 2 give 2.
    return std::max(character->cameraFlash(), character->gameOverDelay());
}

// Has to name every key that packAttributes adds: the map's own key, each platform and each value
// name. The reader turns key ids back into names through the key table and drops ids it cannot
// name, so a key left out here could be lost on reading.
void Settings::collectKeys() {
    ZQModel::collectKeys();
    zqCollectKey("platformSpecificValues");
    for (const auto& [platform, values] : m_platformSpecificValues) {
        for (const auto& entry : values) zqCollectKey(entry.first);
        zqCollectKey(platform);
    }
}

void Settings::packAttributes(ZQPackContext& context) {
    ZQModel::packAttributes(context);
    // The maps are built from the inside out: a platform's table is filled before it goes into the
    // platforms map, and that map before it goes into the context. They share the context's zone,
    // so their memory lasts as long as the packed result. With no platforms an empty map is still
    // written, which the reader ignores.
    ZQPackContext platforms(context.zone());
    for (const auto& [platform, values] : m_platformSpecificValues) {
        ZQPackContext table(context.zone());
        for (const auto& [name, text] : values) table.putString(name, text);
        platforms.putMap(platform, table);
    }
    context.putMap("platformSpecificValues", platforms);
}

void Settings::unpackAttributes(ZQPackContext& context) {
    ZQModel::unpackAttributes(context);
    readPlatformSpecificValues(context);
    // Depends on the base class having read "Last ID" above; called earlier, it would pass on the
    // value from before unpacking.
    ZQModelController::getInstance()->setIdCounter(static_cast<int>(lastId()));
    // A stored 0 by 0 becomes 640 by 1136, while a size with just one zero side stays as it is.
    // The value is written in place through mutableValue, so the change is announced separately.
    if (m_designSize && m_designSize->value() == cocos2d::Size::ZERO) {
        m_designSize->mutableValue() = kDefaultDesignSize;
        m_designSize->valueChanged(ZQBaseAttribute::kValueChanged);
    }
}

// A present, non-empty "platformSpecificValues" replaces every platform's table. Key ids
// that the key table does not name are passed over, as every reader passes them over.
void Settings::readPlatformSpecificValues(const ZQPackContext& context) {
    const msgpack_object* entry = context.find("platformSpecificValues");
    if (!entry) return;
    const msgpack_object_map& platforms = zqpack::asIntKeyedMap(*entry);
    if (platforms.size == 0) return;
    const ZQPackKeys& keys = ZQPackKeys::getInstance();
    // Filled aside and moved in at the end, so a platform that the data lack disappears instead of
    // being merged with the old tables.
    PlatformValues read;
    for (uint32_t i = 0; i < platforms.size; ++i) {
        const msgpack_object_map& values = zqpack::asIntKeyedMap(platforms.ptr[i].val);
        std::map<std::string, std::string> table;
        for (uint32_t j = 0; j < values.size; ++j) {
            std::string text = zqpack::asString(values.ptr[j].val);
            // The key is taken as an unsigned integer with no type test here, relying on
            // asIntKeyedMap for integer keys. When a name occurs twice, emplace keeps the first
            // text; the same holds for platforms below.
            const int nameId = static_cast<int>(values.ptr[j].key.via.u64);
            if (keys.hasId(nameId)) table.emplace(keys.nameFor(nameId), std::move(text));
        }
        const int platformId = static_cast<int>(platforms.ptr[i].key.via.u64);
        if (keys.hasId(platformId)) read.emplace(keys.nameFor(platformId), std::move(table));
    }
    m_platformSpecificValues = std::move(read);
}

std::shared_ptr<ZQModelGeneralSettings> ZQModelGeneralSettings::getInstance() {
    auto& slot = instanceSlot();
    if (auto instance = std::atomic_load(&slot)) return instance;
    auto instance = zqMakeModel<ZQModelGeneralSettings>("");
    // Stored before addModel runs, so a getInstance call made during registration finds this
    // instance instead of making a second one.
    std::atomic_store(&slot, instance);
    ZQModelController::getInstance()->addModel(instance, static_cast<unsigned>(-1));
    return instance;
}

void ZQModelGeneralSettings::destroyInstance() {
    // Taking the pointer and emptying the slot are one atomic step, so when two calls meet, only
    // one gets the instance and unregisters it. If none was ever made, the result is null and the
    // controller is not touched.
    auto instance = std::atomic_exchange(&instanceSlot(), std::shared_ptr<ZQModelGeneralSettings>());
    if (instance) ZQModelController::getInstance()->removeModel(instance);
}
