/*
 * Sorts a platform's ad networks into one list per format, starts the first network and passes
 * show and hide requests to the ads bridge. Initialisation fills the lists and resets the
 * positions in them. Each request then looks at its format's state and at the network at that
 * format's position. A ready format is shown, while an interstitial or rewarded request in
 * kHasNetworks starts a load instead.
 */
#include "services/ZQAdController.h"

#include <map>
#include <utility>

#include "common/ZQLog.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSdk.h"
#include "services/ZQAdsBridge.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQSdkOrder.h"
#include "services/ZQServices.h"

namespace {

constexpr const char* kAdsGroup = "ads";

// The network at a list position; empty when the list has none there.
const std::string& networkAt(const std::vector<std::string>& list, size_t position) {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::string none;
    return position < list.size() ? list[position] : none;
}

bool adsRemoved() { return ZQPSettingsController::getInstance()->isAdsRemoved(); }

}  // namespace

ZQAdController* ZQAdController::getInstance() {
    static ZQAdController* const instance = new ZQAdController();
    return instance;
}

void ZQAdController::initialize() { initializeForStore(ZQServices::getInstance()->getStoreName()); }

void ZQAdController::initializeForStore(const std::string& storeName) {
    const char* platform = ZQServices::platformForStore(storeName);
    // A store without a platform leaves the lists, the positions and m_initialized as they were.
    if (!platform) return;
    m_platform = platform;
    m_networks.clear();
    m_bannerNetworks.clear();
    m_interstitialNetworks.clear();
    m_rewardedNetworks.clear();

    auto settings = ZQModelGeneralSettings::getInstance();
    // Each format list keeps the order of the names, but its positions are its own. With networks
    // A and B where only B supports banners, m_networks is {A, B} and m_bannerNetworks is {B}, so
    // position 0 means A in one and B in the other.
    for (const std::string& name : zqOrderedSdkNames(m_platform, "adNetworkOrder", kAdsGroup)) {
        auto sdk = settings->findSdk(m_platform, kAdsGroup, name);
        m_networks.push_back(name);
        if (sdk->supportsFormat("Banner")) m_bannerNetworks.push_back(name);
        if (sdk->supportsFormat("Interstitial")) m_interstitialNetworks.push_back(name);
        if (sdk->supportsFormat("Rewarded Video")) m_rewardedNetworks.push_back(name);
    }
    m_currentNetwork = m_currentBanner = m_currentInterstitial = m_currentRewarded = 0;

    // Only the network at position 0 is started here. Its argument map is copied into the vector
    // of pairs that the bridge takes, in key order.
    if (!m_networks.empty()) {
        const std::string& network = networkAt(m_networks, m_currentNetwork);
        if (auto sdk = settings->findSdk(m_platform, kAdsGroup, network)) {
            std::map<std::string, std::string> arguments = sdk->integratorArguments();
            getAdsBridge()->initialize(network, ZQAdsBridge::Arguments(arguments.begin(), arguments.end()));
        }
    }
    m_initialized = true;
}

bool ZQAdController::showBanner() {
    if (adsRemoved()) {
        zqLog("[Ad Controller] Call for showBanner(), but ads have been removed");
        return false;
    }
    if (m_bannerState != kReady) return false;
    getAdsBridge()->showBanner(networkAt(m_bannerNetworks, m_currentBanner));
    return true;
}

void ZQAdController::hideBanner() {
    // Unlike showing, hiding does not ask whether ads were removed, so a banner already on screen
    // can still be taken down after the removal.
    if (m_bannerState == kReady) getAdsBridge()->hideBanner(networkAt(m_bannerNetworks, m_currentBanner));
}

bool ZQAdController::isBannerVisible() const {
    return m_bannerState == kReady && getAdsBridge()->isBannerVisible(networkAt(m_bannerNetworks, m_currentBanner));
}

void ZQAdController::showInterstitial(InterstitialCompletion completion) {
    if (adsRemoved()) {
        zqLog("[Ad Controller] Call for showInterstitial(), but ads have been removed");
        return;
    }
    const std::string& network = networkAt(m_interstitialNetworks, m_currentInterstitial);
    if (m_interstitialState == kReady) {
        // The completion is stored and the music paused before the bridge is called, so both are
        // settled by the time the ad starts.
        m_interstitialCompletion = std::move(completion);
        pauseMusicForAd();
        getAdsBridge()->showInterstitial(network);
    } else if (m_interstitialState == kHasNetworks && !m_interstitialNetworks.empty()) {
        // In kLoading neither branch applies, so further calls do not request the same load again.
        m_interstitialState = kLoading;
        getAdsBridge()->loadInterstitial(network);
    }
}

void ZQAdController::showRewardedVideo(RewardedCompletion completion) {
    // Cleared on every call, whichever branch follows, so that no grant carries over from an
    // earlier video.
    m_rewardGranted = false;
    const std::string& network = networkAt(m_rewardedNetworks, m_currentRewarded);
    if (m_rewardedState == kReady) {
        m_rewardedCompletion = std::move(completion);
        pauseMusicForAd();
        getAdsBridge()->showRewardedVideo(network);
    } else if (m_rewardedState == kHasNetworks && !m_rewardedNetworks.empty()) {
        m_rewardedState = kLoading;
        getAdsBridge()->loadRewardedVideo(network);
    } else if (m_rewardedState == kNone && completion) {
        // The branch tests the completion first because calling an empty std::function throws.
        completion(false, false);
    }
}

bool ZQAdController::isRewardedVideoAvailable() const {
    // The state has to be tested first: the desktop bridge answers true for every network, so its
    // answer alone would report a video where none was loaded.
    return m_rewardedState == kReady &&
           getAdsBridge()->isRewardedVideoAvailable(networkAt(m_rewardedNetworks, m_currentRewarded));
}

ZQAdsBridge* ZQAdController::getAdsBridge() const { return ZQAdsBridge::getInstance(); }

void ZQAdController::pauseMusicForAd() {
    if (m_musicPausedByAd) return;
    m_musicPausedByAd = true;
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}
