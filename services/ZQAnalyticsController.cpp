/*
 * Picks the analytics SDKs of a store's platform and starts each of them, in order, through the
 * analytics bridge with the arguments from its description.
 */
#include "services/ZQAnalyticsController.h"

#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSdk.h"
#include "services/ZQAnalyticsBridge.h"
#include "services/ZQSdkOrder.h"
#include "services/ZQServices.h"

namespace {

constexpr const char* kAnalyticsGroup = "analytics";

}  // namespace

ZQAnalyticsController* ZQAnalyticsController::getInstance() {
    static ZQAnalyticsController* const instance = new ZQAnalyticsController();
    return instance;
}

void ZQAnalyticsController::initialize() { initializeForStore(ZQServices::getInstance()->getStoreName()); }

void ZQAnalyticsController::initializeForStore(const std::string& storeName) {
    const char* platform = ZQServices::platformForStore(storeName);
    // The platform and SDK list of an earlier call stay in place when the store has no platform.
    if (!platform) return;
    m_platform = platform;
    m_sdks = zqOrderedSdkNames(m_platform, "analyticsSdkOrder", kAnalyticsGroup);
    // Every SDK in the list is started, not just the first. integratorArguments reads m_platform,
    // so the platform must be set before this loop.
    for (const std::string& sdk : m_sdks) ZQAnalyticsBridge::getInstance()->initialize(sdk, integratorArguments(sdk));
}

std::map<std::string, std::string> ZQAnalyticsController::integratorArguments(const std::string& sdk) const {
    if (m_platform.empty()) return {};
    auto description = ZQModelGeneralSettings::getInstance()->findSdk(m_platform, kAnalyticsGroup, sdk);
    return description ? description->integratorArguments() : std::map<std::string, std::string>();
}
