// The ad and analytics controllers: the desktop form, where both stop at once and every
// ad state stays "none", and the choice of networks and SDKs from the game data for the
// stores whose builds have them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringMap.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSdk.h"
#include "services/ZQAdController.h"
#include "services/ZQAdsBridge.h"
#include "services/ZQAnalyticsBridge.h"
#include "services/ZQAnalyticsController.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// Feeds the controllers through the general settings: SDK descriptions as children, and a
// preferred order for each platform. The settings are dropped after each test, but the ad and
// analytics controllers are not, so a test must not assume that they start out uninitialized.
class ZQAdControllerTest : public ::testing::Test {
protected:
    // The settings store (ads not removed) exists before any log is read.
    void SetUp() override { ZQPSettingsController::getInstance(); }
    void TearDown() override {
        ZQPSettingsController::destroyInstance();
        // Takes the SDK descriptions and the orders with it, so the next test describes its own.
        ZQModelGeneralSettings::destroyInstance();
    }
    // An SDK description among the general settings' children.
    static void addSdk(const std::string& platform, const std::string& group, const std::string& id,
                       const std::string& formats, const ZQStringMap& arguments = {}) {
        // The id serves both as the model's name and as the SdkId that an order refers to. The
        // group, "ads" or "analytics", decides which controller may pick the SDK, and the formats
        // are a comma-separated list such as "Banner,Rewarded Video".
        auto sdk = ZQModelSdk::create(id);
        sdk->stringAttribute("Platform")->setValue(platform);
        sdk->stringAttribute("GroupId")->setValue(group);
        sdk->stringAttribute("SdkId")->setValue(id);
        sdk->stringAttribute("SupportedFormats")->setValue(formats);
        sdk->exactAttribute<ZQAttributeStringMap>("IntegratorArgMap")->mutableValue() = arguments;
        ZQModelGeneralSettings::getInstance()->addChild(sdk);
    }
    static void setOrder(const std::string& platform, const std::string& key, const std::string& order) {
        // The order is a comma-separated list of SDK ids. Setting the same key again for a
        // platform replaces the earlier list.
        ZQModelGeneralSettings::getInstance()->platformSpecificValues()[platform][key] = order;
    }
};

TEST_F(ZQAdControllerTest, OnTheDesktopNothingStartsAndNoAdShows) {
    // Even with networks described for a platform, the desktop's store chooses none.
    setOrder("Android", "adNetworkOrder", "net");
    addSdk("Android", "ads", "net", "Banner,Interstitial,Rewarded Video");
    ZQAdController* ads = ZQAdController::getInstance();
    // The controller may still hold what another test initialized, so the check compares its state
    // before and after the call and does not expect fixed values.
    const bool wasInitialized = ads->isInitialized();
    const Names networksBefore = ads->networks();
    ads->initialize();
    EXPECT_EQ(ads->isInitialized(), wasInitialized);
    EXPECT_EQ(ads->networks(), networksBefore);
    EXPECT_EQ(ads->bannerState(), ZQAdController::kNone);

    // Capturing starts after initialize, so only what the show and hide calls write is counted.
    LogCapture log;
    EXPECT_FALSE(ads->showBanner());
    EXPECT_FALSE(ads->isBannerVisible());
    EXPECT_FALSE(ads->isRewardedVideoAvailable());
    int interstitialsDone = 0;
    ads->showInterstitial([&interstitialsDone] { ++interstitialsDone; });
    // An interstitial that cannot be shown never calls back, so a caller must not wait for it to
    // go on.
    EXPECT_EQ(interstitialsDone, 0);
    std::vector<std::pair<bool, bool>> rewards;
    ads->showRewardedVideo([&rewards](bool granted, bool completed) { rewards.push_back({granted, completed}); });
    // A rewarded video does answer, exactly once and before the call returns, with neither the
    // reward granted nor the video completed. The list would reveal a second call, which a single
    // pair of flags would hide.
    EXPECT_EQ(rewards, (std::vector<std::pair<bool, bool>>{{false, false}}));
    ads->hideBanner();
    // Having no network is silent, unlike removed ads, which are logged.
    EXPECT_EQ(log.all(), "");
    EXPECT_EQ(ads->interstitialState(), ZQAdController::kNone);
    EXPECT_EQ(ads->rewardedState(), ZQAdController::kNone);

    ZQAnalyticsController* analytics = ZQAnalyticsController::getInstance();
    setOrder("Android", "analyticsSdkOrder", "stats");
    addSdk("Android", "analytics", "stats", "");
    const Names sdksBefore = analytics->sdks();
    analytics->initialize();
    EXPECT_EQ(analytics->sdks(), sdksBefore);
    // "stats" is described for Android, but the desktop has not chosen it, so no arguments are
    // given for it.
    EXPECT_TRUE(analytics->integratorArguments("stats").empty());
}

TEST_F(ZQAdControllerTest, RemovedAdsRefuseBannersAndInterstitialsButNotRewardedVideos) {
    ZQPSettingsController::getInstance()->setAdsRemoved(true);
    ZQAdController* ads = ZQAdController::getInstance();
    LogCapture log;
    EXPECT_FALSE(ads->showBanner());
    int interstitialsDone = 0;
    ads->showInterstitial([&interstitialsDone] { ++interstitialsDone; });
    int rewardedDone = 0;
    ads->showRewardedVideo([&rewardedDone](bool, bool) { ++rewardedDone; });
    // The whole log is compared, which also proves that the rewarded video wrote nothing.
    EXPECT_EQ(log.all(),
              "[Ad Controller] Call for showBanner(), but ads have been removed\n"
              "[Ad Controller] Call for showInterstitial(), but ads have been removed\n");
    EXPECT_EQ(interstitialsDone, 0);
    // The callback still runs once, as removed ads do not block rewarded videos.
    EXPECT_EQ(rewardedDone, 1);
}

TEST_F(ZQAdControllerTest, NetworksComeInTheDataOrderWhenDescribedForThePlatform) {
    // Of the four names only two survive. "missing" exists only in the analytics group and
    // "iosOnly" only for iOS, which leaves "second" and "third" in the order given here.
    setOrder("Android", "adNetworkOrder", "missing,second,third,iosOnly");
    addSdk("Android", "ads", "second", "Banner,Rewarded Video", {{"appKey", "A-1"}});
    addSdk("Android", "ads", "third", "Interstitial");
    addSdk("iOS", "ads", "iosOnly", "Banner");
    addSdk("Android", "analytics", "missing", "Banner");   // another group: still missing

    ZQAdController* ads = ZQAdController::getInstance();
    // The store name selects the platform whose order and descriptions are read: this one gives
    // "Android".
    ads->initializeForStore("Google Play Store");
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_EQ(ads->platform(), "Android");
    EXPECT_EQ(ads->networks(), (Names{"second", "third"}));
    // The lists by format are the chosen networks filtered by what they support: "second" offers
    // banners and rewarded videos, "third" only interstitials.
    EXPECT_EQ(ads->bannerNetworks(), Names{"second"});
    EXPECT_EQ(ads->interstitialNetworks(), Names{"third"});
    EXPECT_EQ(ads->rewardedNetworks(), Names{"second"});
    EXPECT_TRUE(ads->getAdsBridge()->isInitialized());
    // No bridge report moved a state.
    EXPECT_EQ(ads->bannerState(), ZQAdController::kNone);

    // Without an order for the platform the lists stay empty.
    ads->initializeForStore("Apple iOS App Store");
    EXPECT_EQ(ads->platform(), "iOS");
    // "iosOnly" is described for iOS and still not chosen, so a description without an order is
    // not enough. The empty list also shows that a second initialization replaces the networks of
    // the first.
    EXPECT_TRUE(ads->networks().empty());
}

TEST_F(ZQAdControllerTest, AnalyticsSdksComeInTheDataOrderWithTheirArguments) {
    // "adsOnly" belongs to the ads group and "unknown" has no description at all, so both drop out
    // and "first" and "last" remain.
    setOrder("iOS", "analyticsSdkOrder", "first,adsOnly,unknown,last");
    addSdk("iOS", "analytics", "first", "", {{"token", "T"}});
    addSdk("iOS", "ads", "adsOnly", "Banner");
    addSdk("iOS", "analytics", "last", "");

    ZQAnalyticsController* analytics = ZQAnalyticsController::getInstance();
    analytics->initializeForStore("Apple iOS App Store");
    EXPECT_EQ(analytics->platform(), "iOS");
    EXPECT_EQ(analytics->sdks(), (Names{"first", "last"}));
    // The arguments are found by SDK id and come back just as the description gave them.
    EXPECT_EQ(analytics->integratorArguments("first"), (std::map<std::string, std::string>{{"token", "T"}}));
    EXPECT_TRUE(analytics->integratorArguments("adsOnly").empty());
    EXPECT_TRUE(ZQAnalyticsBridge::getInstance()->isInitialized());
}

}  // namespace
