#include <gtest/gtest.h>

#include "services/ZQKeyCodeMap.h"

// Rows as the editor writes them (Qt::Key numbers) against the engine's key-code numbers,
// including the first and last key of each run.
TEST(ZQKeyCodeMapTest, KnownRowsMapToTheEngineNumbers) {
    struct Row {
        const char* key;
        int data;
        int engine;
    };
    const Row rows[] = {
        {"Space", 0x20, 59},        {"Apostrophe", 0x27, 67}, {"Backslash", 0x5C, 120},
        {"BraceRight", 0x7D, 152},  {"0", 0x30, 76},          {"9", 0x39, 85},
        {"A", 0x41, 124},           {"Z", 0x5A, 149},         {"Escape", 0x01000000, 6},
        {"Enter", 0x01000005, 164}, {"Up", 0x01000013, 28},   {"Pause", 0x01000008, 1},
        {"F1", 0x01000030, 47},     {"F12", 0x0100003B, 58},  {"Menu", 0x01000055, 18},
    };
    for (const Row& row : rows) {
        auto code = engineKeyCode(row.data);
        ASSERT_TRUE(code.has_value()) << row.key;
        EXPECT_EQ(static_cast<int>(*code), row.engine) << row.key;
    }
    EXPECT_EQ(keyCodeMap().size(), 84u);
}

// Keys the table leaves out match nothing: Return (only Enter maps), lower-case letters,
// the key after F12.
TEST(ZQKeyCodeMapTest, CodesOutsideTheTableHaveNoKey) {
    for (int data : {0x01000004, 0x61, 0x0100003C, 0, -1}) EXPECT_FALSE(engineKeyCode(data).has_value()) << data;
}
