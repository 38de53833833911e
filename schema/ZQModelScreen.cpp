/*
 * Gives a screen model its attributes from one static table and builds on them its banner
 * decision, its lookups by key and its list of placed objects. Both constructors go through the
 * table to fill the attribute pointers, and the getters read through those pointers without a null
 * check, so they depend on that step. Child notifications keep the object list in step with the
 * children, while copying, packing and unpacking do the base class's part first and then the
 * navigation ports. The static lookups search the models held by the shared controller.
 */
#include "schema/ZQModelScreen.h"

#include "common/ZQLog.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQSchemaHooks.h"
#include "common/ZQTruncateToInt.h"

namespace {

// Screen ports keep the names the data gives them.
std::string screenPortName(const std::string& stored) { return stored; }

}  // namespace

const ZQAttributeTable& ZQBaseModelScreen::attributeTable() {
    using C = ZQBaseModelScreen;
    // Built once, on the first call, and shared by all screens: each bind names a member and not
    // an object, so the same table serves every instance. "Background Scene" and "Muted" have no
    // bind, so this class keeps no pointer to them.
    static const ZQAttributeTable table = {
        zqattr::port("Load", 1).bind(&C::m_load),
        zqattr::text("Key").bind(&C::m_key),
        zqattr::option("Banner Ad").bind(&C::m_bannerAd),
        zqattr::boolean("Enable Banner Ad").bind(&C::m_enableBannerAd),
        zqattr::option("Interstitial Ad").bind(&C::m_interstitialAd),
        zqattr::boolean("Enable Interstitial Ad").bind(&C::m_enableInterstitialAd),
        zqattr::real("Banner Ad Freq.", 1.0f).bind(&C::m_bannerAdFrequency),
        zqattr::real("Interstitial Ad Freq.", 1.0f).bind(&C::m_interstitialAdFrequency),
        zqattr::of<ZQAttributeSound>("Music").bind(&C::m_music),
        zqattr::boolean("Loop Music", true).bind(&C::m_loopMusic),
        zqattr::boolean("Stop BGM on Death").bind(&C::m_stopBgmOnDeath),
        zqattr::option("Background Scene"),
        zqattr::boolean("Idle Animation Loop").bind(&C::m_idleAnimationLoop),
        zqattr::integer("Open Animation Frames", 40).bind(&C::m_openAnimationFrames),
        zqattr::integer("Idle Animation Frames", 40).bind(&C::m_idleAnimationFrames),
        zqattr::integer("Close Animation Frames", 0).bind(&C::m_closeAnimationFrames),
        zqattr::boolean("Muted"),
    };
    return table;
}

ZQBaseModelScreen::ZQBaseModelScreen(const std::string& name)
    : ZQModelCompound(name), m_navigationPorts(screenPortName, false) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelScreen::ZQBaseModelScreen(const ZQBaseModelScreen& source)
    : ZQModelCompound(source),
      bannerCounter(source.bannerCounter),
      interstitialCounter(source.interstitialCounter),
      m_navigationPorts(source.m_navigationPorts) {
    // The attribute pointers are not in the initialiser list, so they start null and not as copies
    // that point into the source. Without this call the getters of the copy would dereference
    // null.
    bindAttributes(this, attributeTable());
}

const std::string& ZQBaseModelScreen::key() const { return m_key->value(); }
const std::string& ZQBaseModelScreen::bannerAd() const { return m_bannerAd->value(); }
const std::string& ZQBaseModelScreen::interstitialAd() const { return m_interstitialAd->value(); }
bool ZQBaseModelScreen::enableBannerAd() const { return m_enableBannerAd->value(); }
bool ZQBaseModelScreen::enableInterstitialAd() const { return m_enableInterstitialAd->value(); }
// A stored 2.9 counts as 2, and 0.5 as 0.
int ZQBaseModelScreen::bannerAdFrequency() const { return zqTruncateToInt(m_bannerAdFrequency->value()); }
int ZQBaseModelScreen::interstitialAdFrequency() const {
    return zqTruncateToInt(m_interstitialAdFrequency->value());
}
std::shared_ptr<ZQModelSound> ZQBaseModelScreen::music() const { return m_music->value(); }
void ZQBaseModelScreen::setMusic(const std::shared_ptr<ZQModelSound>& sound) { m_music->setValue(sound); }
bool ZQBaseModelScreen::loopMusic() const { return m_loopMusic->value(); }
bool ZQBaseModelScreen::stopBgmOnDeath() const { return m_stopBgmOnDeath->value(); }
bool ZQBaseModelScreen::idleAnimationLoop() const { return m_idleAnimationLoop->value(); }
int ZQBaseModelScreen::openAnimationFrames() const { return m_openAnimationFrames->value(); }
int ZQBaseModelScreen::idleAnimationFrames() const { return m_idleAnimationFrames->value(); }
int ZQBaseModelScreen::closeAnimationFrames() const { return m_closeAnimationFrames->value(); }

bool ZQBaseModelScreen::shouldShowBanner() {
    if (ZQSchemaHooks::get().callIsAdsRemoved()) return false;
    // The count also rises while the banner is switched off, so switching it on later can show one
    // at the next request. With a frequency of 3, requests 1 and 2 answer false and request 3
    // true; later ones stay true until bannerCounter is reset, which does not happen here. A
    // frequency of 1 or less lets the first request through.
    ++bannerCounter;
    if (bannerCounter < bannerAdFrequency() || !enableBannerAd()) return false;
    zqLog("[ZQBaseModelScreen] banner will show for: %s", key().c_str());
    return true;
}

ZQBaseAttribute* ZQBaseModelScreen::navigationPort(const std::shared_ptr<ZQModel>& model) const {
    return m_navigationPorts.port(*this, model);
}

bool ZQBaseModelScreen::contains(const std::shared_ptr<ZQModel>& model) const { return hasChild(model, false); }

// Returns a copy, so a caller can go through it while children are added or removed; objects()
// gives the live list instead.
std::vector<std::shared_ptr<ZQModelObject>> ZQBaseModelScreen::allObjects() const { return m_objects.items(); }

std::shared_ptr<ZQModelScreen> ZQBaseModelScreen::findScreenModel(const std::string& key) {
    for (const auto& screen : ZQModelController::getInstance()->modelsOfType<ZQModelScreen>())
        if (screen->key() == key) return screen;
    return nullptr;
}

std::shared_ptr<ZQModelScreen> ZQBaseModelScreen::findOrCreateScreenModel(const std::string& key) {
    if (auto found = findScreenModel(key)) return found;
    auto screen = ZQModelScreen::create();
    // The key is set before the model is registered, so the controller receives a screen that
    // already has it.
    screen->m_key->setValue(key, true);
    ZQModelController::getInstance()->addModel(screen);
    return screen;
}

std::shared_ptr<ZQModelScreen> ZQBaseModelScreen::screenContaining(const std::shared_ptr<ZQModel>& model) {
    // Asks hasChild and not the virtual contains, so a subclass that widens contains does not
    // change this search.
    for (const auto& screen : ZQModelController::getInstance()->modelsOfType<ZQModelScreen>())
        if (screen->hasChild(model, false)) return screen;
    return nullptr;
}

void ZQBaseModelScreen::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    // The list is updated before the base class is told, so it already includes the child when the
    // base handling runs.
    m_objects.added(child);
    ZQModelCompound::notifyChildAdded(child);
}

void ZQBaseModelScreen::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    m_objects.removed(child);
    ZQModelCompound::notifyChildRemoved(child);
}

void ZQBaseModelScreen::notifyChildChanged(int value) {
    // Empties the whole list whatever the value is; it fills again only through notifyChildAdded.
    m_objects.clear();
    ZQModelCompound::notifyChildChanged(value);
}

void ZQBaseModelScreen::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones,
                                     bool silent) {
    ZQModelCompound::copyChildren(source, deep, registerClones, silent);
    // Runs after the base class has copied the children, so that the ports can be matched against
    // the finished copy. The null test is needed because source is dereferenced here.
    if (deep && source) m_navigationPorts.followDeepCopy(*source, *this);
}

void ZQBaseModelScreen::collectKeys() {
    ZQModelCompound::collectKeys();
    ZQNavigationPorts::collectKeys();
}

void ZQBaseModelScreen::packAttributes(ZQPackContext& context) {
    ZQModelCompound::packAttributes(context);
    m_navigationPorts.pack(context);
}

void ZQBaseModelScreen::unpackAttributes(ZQPackContext& context) {
    ZQModelCompound::unpackAttributes(context);
    // Keeps the order of packAttributes, inherited attributes first and ports second; change both
    // together.
    m_navigationPorts.unpack(*this, context);
}
