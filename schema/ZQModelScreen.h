#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildList.h"
#include "schema/ZQModelCompound.h"
#include "schema/ZQModelObject.h"
#include "schema/ZQNavigationPorts.h"

class ZQAttribute;
class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeInt;
class ZQAttributeSound;
class ZQAttributeString;
class ZQAttributeStringList;
class ZQModelScreen;
class ZQModelSound;

// One screen of the game: a UI screen (menu, heads-up display, pause or game-over screen)
// or, through the game-world subclass, a 2D world. Reached through its "Load" port in the
// node graph and found by its "Key"; carries its advertising settings, background music
// and the lengths in frames of 1/30 s of its opening, idle and closing animations. Keeps
// its placed objects as they are added, two advertising counters and its navigation ports.
class ZQBaseModelScreen : public ZQModelCompound {
public:
    explicit ZQBaseModelScreen(const std::string& name);
    // Finds the attributes again, starts with the source's counters; the object list
    // refills from the copied children.
    ZQBaseModelScreen(const ZQBaseModelScreen& source);

    const std::string& key() const;
    const std::string& bannerAd() const;
    const std::string& interstitialAd() const;
    bool enableBannerAd() const;
    bool enableInterstitialAd() const;
    // The frequencies, truncated toward zero.
    int bannerAdFrequency() const;
    int interstitialAdFrequency() const;
    std::shared_ptr<ZQModelSound> music() const;
    // Re-points "Music" and reports the change; the same sound again changes nothing.
    void setMusic(const std::shared_ptr<ZQModelSound>& sound);
    bool loopMusic() const;
    bool stopBgmOnDeath() const;
    bool idleAnimationLoop() const;
    int openAnimationFrames() const;
    int idleAnimationFrames() const;
    int closeAnimationFrames() const;
    ZQAttribute* load() const { return m_load; }

    // Counts one banner request and answers whether the banner shows: never once the
    // player removed the ads (then nothing is counted), otherwise when it is switched on
    // and the count has reached the frequency. The screen resets the counter when it
    // shows the banner.
    bool shouldShowBanner();
    int bannerCounter = 0;
    int interstitialCounter = 0;

    // The port through which a menu jump of the model (by its id) leads on, or null.
    ZQBaseAttribute* navigationPort(const std::shared_ptr<ZQModel>& model) const;
    const ZQNavigationPorts& navigationPorts() const { return m_navigationPorts; }

    // Whether the model is a direct child of this screen.
    virtual bool contains(const std::shared_ptr<ZQModel>& model) const;
    // The placed objects among the children, in the order they were added.
    virtual std::vector<std::shared_ptr<ZQModelObject>> allObjects() const;
    const std::vector<std::shared_ptr<ZQModelObject>>& objects() const { return m_objects.items(); }

    // The first ordinary screen model (exactly ZQModelScreen, registry order) whose "Key"
    // is `key`, or empty. Changes nothing: every lookup path uses this form.
    static std::shared_ptr<ZQModelScreen> findScreenModel(const std::string& key);
    // As findScreenModel; when none has the key, a new empty screen model with that key is
    // made and registered. Only for callers that must have a model to run a screen by key.
    static std::shared_ptr<ZQModelScreen> findOrCreateScreenModel(const std::string& key);
    // The first ordinary screen model (registry order) that has the model as a direct child.
    static std::shared_ptr<ZQModelScreen> screenContaining(const std::shared_ptr<ZQModel>& model);

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_load = nullptr;
    ZQAttributeString* m_key = nullptr;
    ZQAttributeStringList* m_bannerAd = nullptr;
    ZQAttributeBool* m_enableBannerAd = nullptr;
    ZQAttributeStringList* m_interstitialAd = nullptr;
    ZQAttributeBool* m_enableInterstitialAd = nullptr;
    ZQAttributeFloat* m_bannerAdFrequency = nullptr;
    ZQAttributeFloat* m_interstitialAdFrequency = nullptr;
    ZQAttributeSound* m_music = nullptr;
    ZQAttributeBool* m_loopMusic = nullptr;
    ZQAttributeBool* m_stopBgmOnDeath = nullptr;
    ZQAttributeBool* m_idleAnimationLoop = nullptr;
    ZQAttributeInt* m_openAnimationFrames = nullptr;
    ZQAttributeInt* m_idleAnimationFrames = nullptr;
    ZQAttributeInt* m_closeAnimationFrames = nullptr;

    ZQNavigationPorts m_navigationPorts;
    ZQChildList<ZQModelObject, false> m_objects;
};

class ZQModelScreen : public ZQBaseModelScreen {
    ZQ_MODEL_IDENTITY(ZQModelScreen, ZQBaseModelScreen)

public:
    explicit ZQModelScreen(const std::string& name) : ZQBaseModelScreen(name) {}
    ZQModelScreen(const ZQModelScreen& source) = default;
    static std::shared_ptr<ZQModelScreen> create(const std::string& name = "") {
        return zqMakeModel<ZQModelScreen>(name);
    }
};
