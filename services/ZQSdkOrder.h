#pragma once

#include <string>
#include <vector>

// The SDKs a build for `platform` integrates, in the order the game data gives: the
// general settings' platform value `orderKey` ("adNetworkOrder", "analyticsSdkOrder") is a
// list of SDK ids separated by ','; each id that has an SDK description for that platform
// in `groupId` ("ads", "analytics") is listed, the others are skipped without a message.
// Empty when the platform has no such value.
std::vector<std::string> zqOrderedSdkNames(const std::string& platform, const std::string& orderKey,
                                           const std::string& groupId);
