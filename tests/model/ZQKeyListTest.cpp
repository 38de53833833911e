/*
 * Checks how a scrambled list of names becomes a map from name to id, and how the 64-byte key for
 * it follows from the user id. ZQKeyListWriter scrambles a text for one user id, and readBack
 * passes the bytes to loadKeyList with the same id or another. An id is the position of a line,
 * counted from 0. The last tests compare the key with one computed here and show that a wrong user
 * id yields other names.
 */
#include "model/ZQKeyList.h"

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "ZQPackageSecrets.h"
#include "tests/support/ZQKeyListWriter.h"

namespace {

using KeyList = std::unordered_map<std::string, int>;

KeyList readBack(const std::vector<unsigned char>& bytes, const std::string& userId) {
    return loadKeyList(bytes.data(), static_cast<unsigned>(bytes.size()), userId);
}

}  // namespace

TEST(ZQKeyList, LinesBecomeIdsThroughTheScrambler) {
    struct Case {
        const char* what;
        std::string text;
        KeyList expected;
    };
    // Every line uses up a position, even if its name is already known. In "value, id, value,
    // Name" the second "value" is dropped but still counts as 2, so "Name" gets 3. The same holds
    // for the second empty line, which puts "c" at 4.
    const Case cases[] = {
        {"two names, no final line feed", "Position\nSize", {{"Position", 0}, {"Size", 1}}},
        {"a final line feed adds the empty name", "Position\nSize\n",
         {{"Position", 0}, {"Size", 1}, {"", 2}}},
        {"a repeated name keeps its first id", "value\nid\nvalue\nName",
         {{"value", 0}, {"id", 1}, {"Name", 3}}},
        {"a carriage return stays in the name", "Position\r\nSize", {{"Position\r", 0}, {"Size", 1}}},
        {"the first empty line names the empty key", "a\n\nb\n\nc", {{"a", 0}, {"", 1}, {"b", 2}, {"c", 4}}},
        {"names longer than the 64-byte key", std::string(70, 'x') + "\n" + std::string(130, 'y'),
         {{std::string(70, 'x'), 0}, {std::string(130, 'y'), 1}}},
    };
    for (const Case& c : cases) {
        const ZQKeyListWriter writer("12345");
        const std::vector<unsigned char> bytes = writer.scramble(c.text);
        EXPECT_NE(std::string(bytes.begin(), bytes.end()), c.text) << c.what << ": not scrambled";
        EXPECT_EQ(readBack(bytes, "12345"), c.expected) << c.what;
    }
}

TEST(ZQKeyList, KeysPackNumbersNamesByPosition) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        names.push_back("key " + std::to_string(i));
    }
    // Four names are put at scattered positions among the numbered ones, so an id that is off by
    // one would be noticed.
    names[10] = "value";
    names[33] = "Class Name";
    names[42] = "id";
    names[50] = "User ID";
    const KeyList keys = readBack(ZQKeyListWriter("  7abc").keysPack(names), "  7abc");
    ASSERT_EQ(keys.size(), names.size());
    EXPECT_EQ(keys.at("value"), 10);
    EXPECT_EQ(keys.at("Class Name"), 33);
    EXPECT_EQ(keys.at("id"), 42);
    EXPECT_EQ(keys.at("User ID"), 50);
    EXPECT_EQ(keys.at("key 59"), 59);
}

TEST(ZQKeyList, UserIdSeedsTheKey) {
    struct Case {
        std::string userId;
        std::uint32_t seed;
    };
    // Texts that begin with a non-zero number seed with it; the rest seed with their CRC-32.
    const Case cases[] = {
        {"12345", 12345u},
        {"  7abc", 7u},
        {"-1", 0xFFFFFFFFu},
        {"", 0x00000000u},     // CRC-32 of nothing
        {"0", 0xF4DBDF21u},    // CRC-32 of "0"
        {"abc", 0x352441C2u},  // CRC-32 of "abc"
    };
    for (const Case& c : cases) {
        // Each key byte is the low byte of one generator output, taken in order, and is then
        // combined by XOR with the table byte at the same place. "0" parses to zero and so falls
        // back to its CRC-32, while "-1" wraps to the largest 32-bit value.
        std::mt19937 generator(c.seed);
        unsigned char expected[64];
        for (unsigned char& byte : expected) {
            byte = static_cast<unsigned char>(generator() & 0xFF);
        }
        for (int i = 0; i < 64; ++i) {
            expected[i] ^= zq::secrets::kKeyListTable[i];
        }
        unsigned char key[64];
        buildKeyListKey(key, c.userId);
        EXPECT_EQ(std::vector<unsigned char>(key, key + 64),
                  std::vector<unsigned char>(expected, expected + 64))
            << "User ID \"" << c.userId << "\"";
    }
}

TEST(ZQKeyList, AnotherUserIdGarblesTheNames) {
    const std::vector<unsigned char> bytes = ZQKeyListWriter("12345").keysPack({"Position", "Size"});
    // The user ids differ by one, which is enough for another seed and another key. Loading still
    // returns a map, so a caller sees the mismatch only by the names it lacks.
    const KeyList keys = readBack(bytes, "12346");
    EXPECT_EQ(keys.count("Position"), 0u);
    EXPECT_EQ(keys.count("Size"), 0u);
}
