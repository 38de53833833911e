/*
 * Turns a comma-separated platform setting into a list of SDK names, in the setting's order,
 * dropping names the general settings have no SDK for in the given group.
 */
#include "services/ZQSdkOrder.h"

#include <optional>

#include "schema/ZQModelGeneralSettings.h"

namespace {

// The pieces between the delimiters, in order; empty pieces included.
std::vector<std::string> splitString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type end = text.find(delimiter, start);
        // For the last piece `end` is npos and substr cuts the oversized count to what is left:
        // "a,,b" gives "a", "" and "b".
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> zqOrderedSdkNames(const std::string& platform, const std::string& orderKey,
                                           const std::string& groupId) {
    std::vector<std::string> names;
    auto settings = ZQModelGeneralSettings::getInstance();
    std::optional<std::string> order = settings->platformSpecificValue(platform, orderKey);
    if (!order) return names;
    // Names are looked up exactly as split, so a space after a comma stays in the name.
    for (const std::string& name : splitString(*order, ','))
        if (settings->findSdk(platform, groupId, name)) names.push_back(name);
    return names;
}
