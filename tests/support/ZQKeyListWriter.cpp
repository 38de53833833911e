/*
 * Joins key names into lines and XORs the text with a 64-byte key built from the user id.
 */
#include "tests/support/ZQKeyListWriter.h"

#include <utility>

#include "model/ZQKeyList.h"

ZQKeyListWriter::ZQKeyListWriter(std::string userId) : userId(std::move(userId)) {}

std::vector<unsigned char> ZQKeyListWriter::keysPack(const std::vector<std::string>& names) const {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i > 0 ? "\n" : "") + names[i];
    }
    return scramble(text);
}

std::vector<unsigned char> ZQKeyListWriter::scramble(const std::string& text) const {
    unsigned char key[64];
    buildKeyListKey(key, userId);
    std::vector<unsigned char> bytes(text.begin(), text.end());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The key repeats, so byte 64 uses key[0] again. XOR undoes itself: the same pass restores
        // the text.
        bytes[i] ^= key[i % 64];
    }
    return bytes;
}
