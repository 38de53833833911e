#pragma once

#include <cstddef>
#include <set>
#include <string>

class ZQPackKeys;

// Whether an installed key table can be the table of a game's data, tried on the game's
// general settings file ("ZQModelGeneralSettings.0.attributes.pack"). Only what no valid
// game can show counts against a table (a key id it leaves unnamed is no such thing: readers
// pass such keys over): "Class Name" not leading to the class name "ZQModelGeneralSettings";
// attribute maps none of which holds the key the table calls "overridden", which every
// attribute writes; or attribute keys none of which the table names after an attribute of
// the general settings. A table read with the wrong "User ID", cut short, of random bytes or
// of another game fails one of these. Returns why it does not fit, or "" when it may be the
// data's table (also when the file holds no map to try it on).
std::string keyTableMismatch(const ZQPackKeys& keys, const unsigned char* generalSettingsFile, std::size_t length,
                             const std::set<std::string>& attributeNames);
