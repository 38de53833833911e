#pragma once

#include <cstddef>
#include <set>
#include <string>

class ZQPackKeys;

// Whether an installed key table can be the table of a game's data, tried on the game's
// general settings file ("ZQModelGeneralSettings.0.attributes.pack"): every key id its
// first map uses, at the top and inside each attribute's map, must have a name in the
// table (or be one of the fixed ids that stand in for a missing name); "Class Name" must
// lead to the class name "ZQModelGeneralSettings"; and the names must include at least one
// of the general settings' attributes. A table read with the wrong "User ID", cut short,
// of random bytes or of another game fails one of these. Returns why it does not fit, or
// "" when it may be the data's table (also when the file holds no map to try it on).
std::string keyTableMismatch(const ZQPackKeys& keys, const unsigned char* generalSettingsFile, std::size_t length,
                             const std::set<std::string>& attributeNames);
