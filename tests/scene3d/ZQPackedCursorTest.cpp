// Reading packed 3D files in place: the walk that checks a file's first object judges it as
// the unpacking reader does, in the same words, and the cursor reads every encoding of a
// number or text as the unpacked objects hold it.
#include <gtest/gtest.h>
#include <msgpack.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "model/ZQPackedReader.h"
#include "scene3d/ZQPackedCursor.h"
#include "scene3d/ZQPackedTopObject.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The left operand is taken by value, so the append works on a copy and a constant such as
// `deepest` stays unchanged for other uses.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each case is a first object, whole or damaged; both judges must give the same answer.
TEST(PackedCursorTest, TheWalkJudgesAFirstObjectAsTheReaderDoes) {
    // In the packed format 0x91 opens an array of one element, so n such bytes open n arrays, each
    // inside the last. With 0x01 appended the innermost array holds a number and the object is
    // complete: `deep` then breaks only the depth rule, by one level, and `deepest` stands just
    // inside it.
    const Bytes deep(zq::limits::kMaxPackedDepth + 1, 0x91);
    const Bytes deepest(zq::limits::kMaxPackedDepth, 0x91);
    // Several cases turn on a count that the bytes cannot fill: 0xdd with 00 01 00 00 promises
    // 65536 elements and one follows. An extension's length leaves out its type byte, so 0xc7 0x02
    // needs five bytes in all, and the case with four is one short although two bytes follow the
    // length.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"a nil", {0xc0}},
        {"a reserved type byte", {0xc1}},
        {"a reserved byte deep inside", {0x92, 0x01, 0x91, 0xc1}},
        {"a small map", {0x82, 0xa1, 'a', 0x01, 0xa1, 'b', 0xc3}},
        {"a map of one pair and one byte", {0x81, 0xa1}},
        {"an array counting past the end", {0xdd, 0x00, 0x01, 0x00, 0x00, 0x01}},
        {"a map counting past the end", {0xdf, 0x7f, 0xff, 0xff, 0xff, 0x01}},
        {"a text cut short", {0xd9, 0x05, 'a', 'b'}},
        {"bytes whole", {0xc5, 0x00, 0x02, 0x07, 0x08}},
        {"an extension whole", {0xc7, 0x02, 0x05, 0xaa, 0xbb}},
        {"an extension short of its type byte", {0xc7, 0x02, 0xaa, 0xbb}},
        {"a fixed extension", {0xd6, 0x01, 1, 2, 3, 4}},
        {"a fixed extension cut short", {0xd8, 0x01, 1, 2}},
        {"numbers of every width", {0x96, 0xcc, 0xff, 0xd1, 0x80, 0x00, 0xce, 0, 0, 1, 0, 0xd3, 0, 0, 0, 0, 0, 0, 0, 1,
                                    0xca, 0x3f, 0x80, 0, 0, 0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}},
        {"a double cut short", {0xcb, 0x3f, 0xf0}},
        {"nesting at the limit", deepest + Bytes{0x01}},
        {"nesting beyond the limit", deep + Bytes{0x01}},
        {"a first object and more", {0x01, 0x02, 0xc1}},
    };
    // No expected verdict is written in the table; the two judges are held to each other. A new
    // case therefore needs only a name and its bytes.
    for (const auto& c : cases) {
        std::string walked, unpacked;
        const bool byWalk = zqCheckPackedTopObject(c.bytes.data(), c.bytes.size(), walked);
        ZQPackedReader reader(c.bytes.data(), c.bytes.size());
        msgpack_object object;
        const bool byReader = zqReadPackedTopObject(reader, c.bytes.data(), c.bytes.size(), object, unpacked);
        EXPECT_EQ(byWalk, byReader) << c.name;
        // The messages are compared for accepted objects too, so a judge that leaves words behind
        // on success while the other leaves none fails here.
        EXPECT_EQ(walked, unpacked) << c.name;
    }
}

TEST(PackedCursorTest, NumbersAndTextsOfEveryEncodingReadAsTheirValues) {
    const struct {
        const char* name;
        Bytes bytes;
        float value;
    } numbers[] = {
        {"a small positive", {0x2a}, 42.0f},
        {"a small negative", {0xfb}, -5.0f},
        {"uint8", {0xcc, 0xc8}, 200.0f},
        {"uint16", {0xcd, 0x01, 0x00}, 256.0f},
        {"uint32", {0xce, 0x00, 0x01, 0x11, 0x70}, 70000.0f},
        {"uint64", {0xcf, 0, 0, 0, 1, 0, 0, 0, 0}, 4294967296.0f},
        {"int8", {0xd0, 0x9c}, -100.0f},
        {"int16", {0xd1, 0xfc, 0x18}, -1000.0f},
        {"int32", {0xd2, 0xff, 0xfe, 0xee, 0x90}, -70000.0f},
        {"int64", {0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe}, -2.0f},
        {"a positive int16", {0xd1, 0x00, 0x10}, 16.0f},
        {"float32", {0xca, 0x3f, 0xc0, 0x00, 0x00}, 1.5f},
        {"float64", {0xcb, 0xc0, 0x04, 0, 0, 0, 0, 0, 0}, -2.5f},
    };
    // The values compare exactly because a float holds each of them without rounding. The uint64
    // case has only bit 32 set, which is 4294967296, and the int16 bytes fc 18 are 64536 - 65536 =
    // -1000.
    for (const auto& c : numbers) {
        ZQPackedCursor cursor(c.bytes.data(), c.bytes.data() + c.bytes.size());
        EXPECT_EQ(cursor.number(), c.value) << c.name;
        // The end position matters as much as the value: a reader that took uint32 as four bytes
        // instead of five would leave the next read starting inside this number.
        EXPECT_EQ(cursor.position(), c.bytes.data() + c.bytes.size()) << c.name;
        // Skipping needs a fresh cursor because the first has already moved to the end. It must
        // pass over the same number of bytes as reading does.
        ZQPackedCursor skipped(c.bytes.data(), c.bytes.data() + c.bytes.size());
        skipped.skip();
        EXPECT_EQ(skipped.position(), c.bytes.data() + c.bytes.size()) << c.name;
    }
    const struct {
        const char* name;
        Bytes bytes;
    } texts[] = {
        {"a short text", {0xa3, 'a', 'r', 'm'}},
        {"text 8", {0xd9, 0x03, 'a', 'r', 'm'}},
        {"text 16", {0xda, 0x00, 0x03, 'a', 'r', 'm'}},
        {"bytes 32", {0xc6, 0x00, 0x00, 0x00, 0x03, 'a', 'r', 'm'}},
    };
    // The four headers take 1, 2, 3 and 5 bytes before the same three letters, so a wrong header
    // length shows both in the text and in the end position. The last case is a byte string, which
    // text() must accept as well.
    for (const auto& c : texts) {
        ZQPackedCursor cursor(c.bytes.data(), c.bytes.data() + c.bytes.size());
        EXPECT_EQ(cursor.text(), "arm") << c.name;
        EXPECT_EQ(cursor.position(), c.bytes.data() + c.bytes.size()) << c.name;
    }
    // Asked for another kind than it stands on, or past the end, the cursor refuses.
    const Bytes text = {0xa1, 'x'}, cut = {0xcb, 0x3f};
    // 0xa1 opens a text of one letter, so number() and arraySize() both have to refuse it. 0xcb
    // announces a double of eight bytes, of which one is there. A cut value raises the same
    // exception as a wrong kind, so callers have one type to catch.
    EXPECT_THROW(ZQPackedCursor(text.data(), text.data() + text.size()).number(), ZQPackedCursor::WrongKind);
    EXPECT_THROW(ZQPackedCursor(cut.data(), cut.data() + cut.size()).number(), ZQPackedCursor::WrongKind);
    EXPECT_THROW(ZQPackedCursor(text.data(), text.data() + text.size()).arraySize(), ZQPackedCursor::WrongKind);
}

}  // namespace
