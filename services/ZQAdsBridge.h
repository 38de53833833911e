#pragma once

#include <string>
#include <utility>
#include <vector>

// What the ad controller asks of the platform's advertising SDKs, in its desktop form:
// there are no networks, so it shows and loads nothing and reports nothing back (no ad
// state ever changes, no completion is ever called by it). Made on first use; main
// thread only.
class ZQAdsBridge {
public:
    using Arguments = std::vector<std::pair<std::string, std::string>>;

    static ZQAdsBridge* getInstance() {
        static ZQAdsBridge* const instance = new ZQAdsBridge();
        return instance;
    }

    // Starts a network with its integrator arguments; the desktop keeps only the fact.
    void initialize(const std::string& network, const Arguments& arguments) { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    void showBanner(const std::string& network) {}
    void hideBanner(const std::string& network) {}
    bool isBannerVisible(const std::string& network) const { return false; }
    void loadInterstitial(const std::string& network) {}
    void showInterstitial(const std::string& network) {}
    void loadRewardedVideo(const std::string& network) {}
    void showRewardedVideo(const std::string& network) {}
    bool isRewardedVideoAvailable(const std::string& network) const { return true; }

private:
    ZQAdsBridge() = default;

    bool m_initialized = false;
};
