#pragma once

#include <string>
#include <unordered_map>

// The key table file "Keys.pack": the names of all attribute and map keys of a game, one per
// line, a name's key id being its line number from 0. It is stored XOR-scrambled with a
// 64-byte key that is rebuilt for each reading from the key-list table and the game's
// "User ID" text (the general settings' attribute of that name).

// Fills the 64-byte key-list key for this "User ID" text.
void buildKeyListKey(unsigned char key[64], const std::string& userId);

// Descrambles and splits the table. Only line feeds separate names (a carriage return stays
// in the name); a final line feed adds the empty name; a repeated name keeps its first id.
// Throws std::runtime_error for a table of more names than any game has (the limit of
// common/ZQLimits.h).
std::unordered_map<std::string, int> loadKeyList(const unsigned char* data, unsigned length,
                                                 const std::string& userId);
