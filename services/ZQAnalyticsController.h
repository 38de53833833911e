#pragma once

#include <map>
#include <string>
#include <vector>

// Starts the game's analytics SDKs: the general settings name, per platform, the SDKs in
// order ("analyticsSdkOrder"), each with an SDK description in the group "analytics". The
// platform follows the store the services layer names; on the desktop ("default")
// initialisation stops at once and no SDK starts. Made on first use; main thread only.
class ZQAnalyticsController {
public:
    static ZQAnalyticsController* getInstance();

    // Once, when the game data is loaded: for the store the services layer names.
    void initialize();
    // The same for a named store; starts from an empty list.
    void initializeForStore(const std::string& storeName);

    // The arguments of the SDK's description for the platform; empty when there is none
    // (and always before a platform was chosen).
    std::map<std::string, std::string> integratorArguments(const std::string& sdk) const;

    const std::string& platform() const { return m_platform; }
    const std::vector<std::string>& sdks() const { return m_sdks; }

private:
    ZQAnalyticsController() = default;

    std::string m_platform;
    std::vector<std::string> m_sdks;
};
