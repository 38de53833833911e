#include <gtest/gtest.h>

#include "model/ZQPackedReader.h"

namespace {

// Reads every object of a byte string; returns how many maps came out.
int mapsIn(const std::string& bytes) {
    ZQPackedReader reader(bytes.data(), bytes.size());
    msgpack_object object;
    int maps = 0;
    while (reader.next(object) == ZQPackedReader::Result::kObject) maps += object.type == MSGPACK_OBJECT_MAP;
    return maps;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ZQPackedReaderTest, FramingEndsQuietlyAtNilAndAtACutTail) {
    const std::string map = "\x81\x2a\x01";  // {42: 1}
    struct Case {
        const char* what;
        std::string bytes;
        int maps;
    };
    const Case cases[] = {
        {"empty file", "", 0},
        {"two maps", map + map, 2},
        {"nil ends the file", map + "\xc0" + map, 1},
        {"cut last map", map + map.substr(0, 2), 1},
        {"array claiming more elements than bytes", map + std::string("\xdd\xff\xff\xff\xff", 5), 1},
        {"string claiming more bytes than remain", map + std::string("\xdb\x7f\xff\xff\xff", 5), 1},
    };
    for (const Case& test : cases) EXPECT_EQ(mapsIn(test.bytes), test.maps) << test.what;
}

TEST(ZQPackedReaderTest, BytesThatAreNotPackedDataAreAnError) {
    EXPECT_THROW(mapsIn("\xc1"), std::runtime_error);
    std::string deep = repeat("\x91", ZQPackedReader::kMaxDepth + 1) + "\x01";
    EXPECT_THROW(mapsIn(deep), std::runtime_error);
    std::string allowed = repeat("\x91", ZQPackedReader::kMaxDepth) + "\x01";
    EXPECT_EQ(mapsIn(allowed), 0);
}

}  // namespace
