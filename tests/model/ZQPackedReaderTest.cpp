#include <gtest/gtest.h>

#include <string_view>

#include "model/ZQKnownPackedMaps.h"
#include "model/ZQPackValue.h"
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

// What one object may unpack into is held to its budget, counted from the object on: a
// short file cannot ask for gigabytes, while large arrays of real data still read.
TEST(ZQPackedReaderTest, AnObjectThatWouldUnpackPastItsBudgetIsRefused) {
    auto array = [](uint32_t count, const std::string& element) {
        std::string bytes = {'\xdd', static_cast<char>(count >> 24), static_cast<char>(count >> 16),
                             static_cast<char>(count >> 8), static_cast<char>(count)};
        bytes.reserve(bytes.size() + count * element.size());
        for (uint32_t i = 0; i < count; ++i) bytes += element;
        return bytes;
    };
    const std::string aFloat("\xca\x3f\x80\x00\x00", 5);
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    };
    const Case cases[] = {
        {"a million floats", array(1000000, aFloat), false},
        {"three million small numbers", array(3000000, "\x01"), false},
        {"six million small numbers", array(6000000, "\x01"), true},
        {"six million small numbers in arrays of one", array(6000000, "\x91\x01"), true},
        {"three million pairs", std::string("\xdf\x00\x2d\xc6\xc0", 5) + std::string(6000000, '\x01'), true},
        // The outer array alone is within the budget: the arrays in it are charged too.
        {"a million arrays of fifteen numbers", array(1000000, "\x9f" + std::string(15, '\x01')), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ZQPackedReader reader(test.bytes.data(), test.bytes.size());
        msgpack_object object;
        if (test.refused) {
            EXPECT_THROW(reader.next(object), ZQPackedReader::PastBudget);
        } else {
            ASSERT_EQ(reader.next(object), ZQPackedReader::Result::kObject);
            EXPECT_EQ(reader.offset(), test.bytes.size());
        }
    }
}

// A reader given known maps takes the kept map for exactly the bytes it was kept for,
// under its own key, and reads everything else, around it too, as it stands.
TEST(ZQPackedReaderTest, AKnownMapIsTakenForItsOwnBytesUnderItsOwnKeyOnly) {
    const std::string known("\x82\x01\xca\x40\x20\x00\x00\x02\xa2hi", 11);  // {1: 2.5f, 2: "hi"}
    msgpack_zone zone;
    msgpack_zone_init(&zone, 256);
    ZQPackedReader keeper(known.data(), known.size());
    msgpack_object read;
    ASSERT_EQ(keeper.next(read), ZQPackedReader::Result::kObject);
    const msgpack_object kept = zqpack::copyInto(&zone, read);
    ZQKnownPackedMaps maps;
    maps.add(7, known, &kept);

    std::string otherLast = known;
    otherLast.back() = 'o';
    struct Case {
        const char* what;
        std::string bytes;  // one top-level map
        bool taken;         // its first value is the kept map
        std::string firstValue;
        int pairs;
    };
    const Case cases[] = {
        {"its bytes under its key", "\x81\x07" + known, true, known, 1},
        {"a pair after it", "\x82\x07" + known + "\x09\x01", true, known, 2},
        {"its bytes under another key", "\x81\x08" + known, false, known, 1},
        {"one byte other", "\x81\x07" + otherLast, false, otherLast, 1},
        {"a map of more pairs", "\x81\x07\x83" + known.substr(1) + "\x03\x04", false,
         "\x83" + known.substr(1) + "\x03\x04", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ZQPackedReader reader(test.bytes.data(), test.bytes.size());
        reader.useKnownMaps(&maps);
        msgpack_object object;
        ASSERT_EQ(reader.next(object), ZQPackedReader::Result::kObject);
        ASSERT_EQ(object.type, MSGPACK_OBJECT_MAP);
        ASSERT_EQ(object.via.map.size, static_cast<uint32_t>(test.pairs));
        const msgpack_object& first = object.via.map.ptr[0].val;
        EXPECT_EQ(first.type == MSGPACK_OBJECT_MAP && first.via.map.ptr == kept.via.map.ptr, test.taken);
        EXPECT_EQ(zqpack::packToBytes(first), test.firstValue);
        EXPECT_EQ(reader.valueBytes()[0], std::string_view(test.firstValue));
        if (test.pairs == 2) {
            EXPECT_EQ(object.via.map.ptr[1].val.via.u64, 1u);
        }
        EXPECT_EQ(reader.next(object), ZQPackedReader::Result::kEnd);
    }
    // Cut short inside the known bytes, the map is not whole: the file ends there, even
    // where the memory after the data's end holds the rest of the known bytes.
    const std::string whole = "\x81\x07" + known;
    struct Cut {
        const char* what;
        std::string bytes;
        size_t size;  // of the data the reader is given, from the start of `bytes`
    };
    const Cut cuts[] = {
        {"the last byte missing", whole.substr(0, whole.size() - 1), whole.size() - 1},
        {"the last byte past the end of the data", whole, whole.size() - 1},
        {"half the known bytes past the end of the data", whole, 2 + known.size() / 2},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        ZQPackedReader reader(cut.bytes.data(), cut.size);
        reader.useKnownMaps(&maps);
        msgpack_object object;
        EXPECT_EQ(reader.next(object), ZQPackedReader::Result::kEnd);
    }
    msgpack_zone_destroy(&zone);
}

}  // namespace
