#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zqtest {

// A key table as a game's "Keys.pack" would give it: "value" on line 10, "Class Name" on
// 33, "id" on 42, "User ID" on 50 (the ids readers fall back to), every other name on a
// free line in the order given.
std::unordered_map<std::string, int> makeKeyTable(const std::set<std::string>& names);

// Installs such a table in the process-wide key dictionary.
void installKeys(const std::set<std::string>& names);

// The names every model and attribute of the core writes, plus the given ones.
std::set<std::string> coreKeyNames(std::set<std::string> extra = {});

}  // namespace zqtest
