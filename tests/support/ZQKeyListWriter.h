#pragma once

#include <string>
#include <vector>

// Writes the key table file "Keys.pack" for test games: the names joined by line feeds,
// scrambled with the key-list key of a "User ID" text, exactly as the player descrambles it.
class ZQKeyListWriter {
public:
    explicit ZQKeyListWriter(std::string userId);

    // The bytes of "Keys.pack" for these names, one per line in this order (a name's key id
    // is its position), with no final line feed.
    std::vector<unsigned char> keysPack(const std::vector<std::string>& names) const;
    // Scrambles any text, for tables that a list of names cannot express.
    std::vector<unsigned char> scramble(const std::string& text) const;

private:
    std::string userId;
};
