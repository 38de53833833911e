#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ZQAdsBridge;

// Chooses and drives the game's advertising networks. The general settings name, per
// platform, the networks in order ("adNetworkOrder"), and describe each network's SDK with
// the ad formats it supports. The platform follows the store the services layer names; on
// the desktop that is "default", so initialisation stops at once, every ad state stays
// kNone and nothing is ever shown. Made on first use, never destroyed; main thread only.
class ZQAdController {
public:
    // Ad states. Only a platform bridge's reports would move a format to kHasNetworks or
    // kReady; the desktop bridge sends none.
    static constexpr int kNone = 0;
    static constexpr int kHasNetworks = 1;
    static constexpr int kLoading = 2;
    static constexpr int kReady = 4;

    // (reward granted, video completed)
    using RewardedCompletion = std::function<void(bool, bool)>;
    using InterstitialCompletion = std::function<void()>;

    static ZQAdController* getInstance();

    // Once, when the game data is loaded: for the store the services layer names.
    void initialize();
    // The same for a named store; starts from empty lists.
    void initializeForStore(const std::string& storeName);

    // False, with a log line, once the player removed ads.
    bool showBanner();
    void hideBanner();
    bool isBannerVisible() const;
    // Refused (logged, completion never called) once ads are removed.
    void showInterstitial(InterstitialCompletion completion);
    // Not refused when ads are removed. Without networks the completion runs at once with
    // (false, false).
    void showRewardedVideo(RewardedCompletion completion);
    bool isRewardedVideoAvailable() const;
    ZQAdsBridge* getAdsBridge() const;

    const std::string& platform() const { return m_platform; }
    const std::vector<std::string>& networks() const { return m_networks; }
    const std::vector<std::string>& bannerNetworks() const { return m_bannerNetworks; }
    const std::vector<std::string>& interstitialNetworks() const { return m_interstitialNetworks; }
    const std::vector<std::string>& rewardedNetworks() const { return m_rewardedNetworks; }
    int bannerState() const { return m_bannerState; }
    int interstitialState() const { return m_interstitialState; }
    int rewardedState() const { return m_rewardedState; }
    bool isInitialized() const { return m_initialized; }

private:
    ZQAdController() = default;
    // Pauses the background music for an ad, once until an ad gives it back.
    void pauseMusicForAd();

    std::string m_platform;
    std::vector<std::string> m_networks;
    std::vector<std::string> m_bannerNetworks;
    std::vector<std::string> m_interstitialNetworks;
    std::vector<std::string> m_rewardedNetworks;
    // Positions in the four lists of the network in use.
    size_t m_currentNetwork = 0;
    size_t m_currentBanner = 0;
    size_t m_currentInterstitial = 0;
    size_t m_currentRewarded = 0;
    int m_bannerState = kNone;
    int m_interstitialState = kNone;
    int m_rewardedState = kNone;
    bool m_rewardGranted = false;
    bool m_musicPausedByAd = false;
    bool m_initialized = false;
    RewardedCompletion m_rewardedCompletion;
    InterstitialCompletion m_interstitialCompletion;
};
