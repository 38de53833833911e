/*
 * Makes key tables that map names to line numbers and installs them for packing and reading. A
 * test usually collects its names with coreKeyNames and passes them to installKeys.
 */
#include "support/ZQTestKeys.h"

#include "model/ZQPackKeys.h"

namespace zqtest {

std::unordered_map<std::string, int> makeKeyTable(const std::set<std::string>& names) {
    std::unordered_map<std::string, int> table = {{"value", 10}, {"Class Name", 33}, {"id", 42}, {"User ID", 50}};
    int next = 0;
    auto taken = [&](int id) {
        for (const auto& entry : table)
            if (entry.second == id) return true;
        return false;
    };
    for (const std::string& name : names) {
        if (table.count(name)) continue;
        while (taken(next)) ++next;
        table[name] = next++;
    }
    return table;
}

void installKeys(const std::set<std::string>& names) { ZQPackKeys::getInstance().install(makeKeyTable(names)); }

std::set<std::string> coreKeyNames(std::set<std::string> extra) {
    for (const char* name :
         {"id", "Class Name", "children", "Name", "overridden", "value", "variableValue", "isEmpty", "animations", "enum",
          "isXEmpty", "isYEmpty", "isZEmpty", "animationsX", "animationsY", "animationsZ", "points", "preset", "state",
          "animation", "gradients", "pos", "color", "connectedModelId", "attributeName", "connectedModels",
          "connectedAttributes", "attributesCount", "User ID", "Last ID"})
        extra.insert(name);
    return extra;
}

}  // namespace zqtest
