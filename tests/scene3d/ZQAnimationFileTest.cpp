// The keyframe-animation reader: both formats, the conversion into scene units, damaged files
// refused with a reason, and the per-model clip with its log line and its cache.
#include <gtest/gtest.h>
#include <msgpack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/base/PoolManager.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQAnimation3D.h"
#include "scene3d/ZQAnimationFile.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "support/ZQAnimationFileWriter.h"
#include "tests/engine/TempFolder.h"

namespace {

using Writer = ZQAnimationFileWriter;
using Floats = std::vector<float>;
using cocos2d::Animation3DData;
using cocos2d::Vec3;

// The fourth argument, 2.5f, is the clip's length: it comes from the caller, not from the bytes,
// and the tests expect it back as totalTime.
bool read(const std::vector<uint8_t>& bytes, bool skeletal, Animation3DData& data, std::string& why) {
    return zqReadAnimationFile(bytes.data(), bytes.size(), skeletal, 2.5f, data, why);
}

// An argument left at nullopt gives the frame no value for that track, so one node's tracks can
// hold different numbers of keys.
Writer::Frame frame(float time, std::optional<Floats> position, std::optional<Floats> rotation = std::nullopt,
                    std::optional<Floats> scale = std::nullopt) {
    return {time, std::move(position), std::move(rotation), std::move(scale)};
}

void expectVec(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(AnimationFileTest, CurrentFormatKeepsKeysPerTrackAndScalesPlainPositions) {
    Writer writer;
    // Each track counts only the frames that carry it. Over both "arm" entries, positions stand at
    // 0.0 and 1.0 (two keys), rotations at 0.0 and 0.5 (two), and the scale at 0.0 alone (one).
    writer.nodes = {{"arm", {frame(0.0f, Floats{1, 2, 3}, Floats{0, 0, 1, 0}, Floats{2, 2, 2}),
                             frame(0.5f, std::nullopt, Floats{0, 0, 0, 1}), frame(1.0f, std::nullopt)}},
                    {"leg", {}},
                    {"arm", {frame(1.0f, Floats{4, 0, 0})}}};
    for (bool skeletal : {false, true}) {
        Animation3DData data;
        std::string why;
        ASSERT_TRUE(read(writer.pack(), skeletal, data, why)) << why;
        EXPECT_FLOAT_EQ(data.totalTime, 2.5f);
        // Two entries of one name append to one track; a frame with only a time adds nothing.
        ASSERT_EQ(data.translationKeys["arm"].size(), 2u);
        // Plain clips turn model units into scene units at 50 to 1, so the stored (4, 0, 0)
        // becomes (200, 0, 0). A skeleton's positions stay in the units of the file.
        const float unit = skeletal ? 1.0f : 50.0f;
        expectVec(data.translationKeys["arm"][0].key, Vec3(1, 2, 3) * unit, "first position");
        expectVec(data.translationKeys["arm"][1].key, Vec3(4, 0, 0) * unit, "second position");
        EXPECT_FLOAT_EQ(data.translationKeys["arm"][1].time, 1.0f);
        ASSERT_EQ(data.rotationKeys["arm"].size(), 2u);
        EXPECT_EQ(data.rotationKeys["arm"][0].key, cocos2d::Quaternion(0, 0, 1, 0));
        EXPECT_FLOAT_EQ(data.rotationKeys["arm"][1].time, 0.5f);
        ASSERT_EQ(data.scaleKeys["arm"].size(), 1u);
        expectVec(data.scaleKeys["arm"][0].key, Vec3(2, 2, 2), "scale never scaled");
        // Asks with count() because operator[] would itself create the "leg" track. A node without
        // frames must leave no entry at all.
        EXPECT_EQ(data.translationKeys.count("leg"), 0u);
    }
}

TEST(AnimationFileTest, OlderFormatRebasesEachNodeOnItsFirstFrame) {
    Writer writer;
    writer.version = std::string();  // an empty version selects the older format too
    // (0, 0, half, half) is a quarter turn about z: the sine and cosine of 45 degrees, half the
    // angle, are both sqrt(0.5).
    const float half = std::sqrt(0.5f);
    writer.nodes = {{"arm", {frame(0.0f, Floats{10, 0, 0}, Floats{0, 0, half, half}, Floats{2, 2, 2}),
                             frame(1.0f, Floats{12, 0, 0}, Floats{0, 0, half, half}, Floats{4, 1, 2})}},
                    {"zero", {frame(0.0f, std::nullopt, std::nullopt, Floats{0, 1, 1}),
                              frame(1.0f, std::nullopt, std::nullopt, Floats{1, 1, 1})}}};
    Animation3DData data;
    std::string why;
    ASSERT_TRUE(read(writer.pack(), false, data, why)) << why;
    expectVec(data.translationKeys["arm"][0].key, Vec3(0, 0, 0), "first position");
    // Positions are taken relative to the first frame and then scaled: (12 - 10) * 50 = 100.
    // Scales are divided by the first frame's, component by component: 4/2, 1/2 and 2/2 give (2,
    // 0.5, 1).
    expectVec(data.translationKeys["arm"][1].key, Vec3(100, 0, 0), "later position");
    expectVec(data.scaleKeys["arm"][0].key, Vec3(1, 1, 1), "first scale");
    expectVec(data.scaleKeys["arm"][1].key, Vec3(2, 0.5f, 1), "later scale");
    EXPECT_TRUE(data.rotationKeys["arm"][0].key.isIdentity());
    // Both frames store the same quarter turn. The first key becomes the identity, while the later
    // one is the product of the two, 90 + 90 = 180 degrees about z, hence z = 1 and w = 0.
    // Multiplying by the inverse of the base would give the identity here, so these two checks
    // tell the two conversions apart.
    const cocos2d::Quaternion half_turn = data.rotationKeys["arm"][1].key;  // base x stored
    EXPECT_NEAR(half_turn.z, 1.0f, 1e-5f);
    EXPECT_NEAR(half_turn.w, 0.0f, 1e-5f);
    // The base scale's x is 0, so the later key is 1 / 0, which is infinity in float. A zero base
    // does not make the reader refuse the file.
    EXPECT_TRUE(std::isinf(data.scaleKeys["zero"][1].key.x));

    // For a skeleton both formats give the stored values.
    Animation3DData skeletal;
    ASSERT_TRUE(read(writer.pack(), true, skeletal, why)) << why;
    expectVec(skeletal.translationKeys["arm"][0].key, Vec3(10, 0, 0), "skeletal first position");
    expectVec(skeletal.scaleKeys["arm"][1].key, Vec3(4, 1, 2), "skeletal later scale");
}

TEST(AnimationFileTest, EmptyNodesLoadAndALaterDuplicateKeyWins) {
    Writer empty;
    Animation3DData data;
    std::string why;
    // An empty node list is a valid clip that has a length and no tracks. A file with no "nodes"
    // key at all is refused, as the damaged files below show.
    ASSERT_TRUE(read(empty.pack(), false, data, why)) << why;
    EXPECT_TRUE(data.translationKeys.empty());
    EXPECT_FLOAT_EQ(data.totalTime, 2.5f);

    // {"version": "1", "nodes": [{"name": "n", "frames": [{"time": 0, "time": 0.75, "scale": [1, 1, 1]}]}]}
    msgpack_sbuffer buffer;
    // Packed by hand because a Writer frame has a single time field and cannot express a repeated
    // key.
    msgpack_sbuffer_init(&buffer);
    msgpack_packer p;
    msgpack_packer_init(&p, &buffer, msgpack_sbuffer_write);
    // A MessagePack string is a length header followed by its bytes, so both calls must be given
    // the same length.
    auto text = [&p](const char* s) {
        msgpack_pack_str(&p, std::strlen(s));
        msgpack_pack_str_body(&p, s, std::strlen(s));
    };
    msgpack_pack_map(&p, 2);
    text("version");
    text("1");
    text("nodes");
    msgpack_pack_array(&p, 1);
    msgpack_pack_map(&p, 2);
    text("name");
    text("n");
    text("frames");
    msgpack_pack_array(&p, 1);
    // The count covers every pair that follows, the repeated "time" included. With 2 here the
    // "scale" pair would fall outside the frame and the file would no longer have the intended
    // shape.
    msgpack_pack_map(&p, 3);
    text("time");
    msgpack_pack_int(&p, 0);
    text("time");
    msgpack_pack_double(&p, 0.75);
    text("scale");
    msgpack_pack_array(&p, 3);
    // Whole numbers are packed as integers, not floats, and these are negative, so the reader has
    // to convert signed integers to float. The time is packed once as an integer and once as a
    // double for the same reason.
    for (int i = 0; i < 3; ++i) msgpack_pack_int(&p, -1);
    // The bytes are copied out first, since destroying the buffer frees the memory that
    // buffer.data points to.
    std::vector<uint8_t> bytes(buffer.data, buffer.data + buffer.size);
    msgpack_sbuffer_destroy(&buffer);
    bytes.push_back(0xc1);  // bytes after the first object are ignored
    ASSERT_TRUE(read(bytes, false, data, why)) << why;
    ASSERT_EQ(data.scaleKeys["n"].size(), 1u);
    EXPECT_FLOAT_EQ(data.scaleKeys["n"][0].time, 0.75f);
    expectVec(data.scaleKeys["n"][0].key, Vec3(-1, -1, -1), "integer scale");
}

TEST(AnimationFileTest, DamagedFilesAreRefusedWithNothingKept) {
    // Returns a fresh, loadable clip each time, so a case built from it is refused for the one
    // thing changed in it.
    auto good = [] {
        Writer w;
        w.nodes = {{"fine", {frame(0.0f, Floats{1, 1, 1})}}};
        return w;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not packed", {0xc1}});
    cases.push_back({"not a map", {0x93, 1, 2, 3}});
    cases.push_back({"empty map", {0x80}});
    cases.push_back({"number as key", {0x81, 0x01, 0x02}});
    // The node list here is empty, which is allowed by itself, so the version's type is what gets
    // the file refused.
    cases.push_back({"number as version", {0x82, 0xa7, 'v', 'e', 'r', 's', 'i', 'o', 'n', 0x01, 0xa5, 'n', 'o', 'd', 'e', 's', 0x90}});
    cases.push_back({"no nodes", {0x81, 0xa1, 'x', 0x01}});
    std::vector<uint8_t> cut = good().pack();
    cut.resize(cut.size() - 3);
    cases.push_back({"truncated", cut});
    Writer noTime = good();
    // The damaged node comes after the good "fine" one. The reader meets valid keys before the
    // fault, and the check for empty tracks below then proves that those keys are not kept either.
    noTime.nodes.push_back({"later", {frame(0.0f, Floats{1, 1, 1})}});
    std::vector<uint8_t> bytes = noTime.pack();
    // The later node's "time" key renamed "tame": its frame has no time.
    const std::string key = "time";
    // Searching backwards finds the last "time", the one in the later node. For a reverse
    // iterator, base() points just past the match, so base() - 3 is the 'i' of the four letters.
    // Changing one letter keeps the string's length, and the bytes remain well-formed.
    auto at = std::search(bytes.rbegin(), bytes.rend(), key.rbegin(), key.rend());
    ASSERT_NE(at, bytes.rend());
    *(at.base() - 3) = 'a';
    cases.push_back({"frame without time", bytes});
    Writer shortRotation = good();
    // The number of values must match exactly: a rotation takes four and a position three. One too
    // few and one too many are both tried.
    shortRotation.nodes[0].frames[0].rotation = Floats{0, 0, 1};
    cases.push_back({"rotation of 3", shortRotation.pack()});
    Writer longPosition = good();
    longPosition.nodes[0].frames[0].position = Floats{0, 0, 1, 1};
    cases.push_back({"position of 4", longPosition.pack()});
    // Plain and skeletal clips convert their values differently, but both must refuse the same
    // files.
    for (bool skeletal : {false, true}) {
        for (const Case& c : cases) {
            Animation3DData data;
            std::string why;
            EXPECT_FALSE(read(c.bytes, skeletal, data, why)) << c.what;
            EXPECT_FALSE(why.empty()) << c.what;
            EXPECT_TRUE(data.translationKeys.empty() && data.rotationKeys.empty() && data.scaleKeys.empty()) << c.what;
        }
    }
}

// A refusal says what is wrong with the file: its bytes, its shape, or counts beyond what
// any real clip holds (checked before a key is made, so an oversized clip is refused at once).
TEST(AnimationFileTest, RefusalsSayWhatIsWrong) {
    using Bytes = std::vector<uint8_t>;
    // {"nodes": [<count> nodes of `frames` frames each]}, each frame {"time": 0}.
    auto clip = [](size_t nodes, size_t frames) {
        // No "version" is written, and clips from this helper load at the end of the test, so that
        // key may be left out. The closing 0xdd opens an array whose length follows as 32 bits.
        Bytes bytes = {0x81, 0xa5, 'n', 'o', 'd', 'e', 's', 0xdd};
        // MessagePack stores the count with its highest byte first: 258 goes out as 0, 0, 1, 2.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(nodes >> shift));
        for (size_t n = 0; n < nodes; ++n) {
            bytes.insert(bytes.end(), {0x82, 0xa4, 'n', 'a', 'm', 'e', 0xa1, 'n', 0xa6, 'f', 'r', 'a', 'm', 'e', 's', 0xdd});
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(frames >> shift));
            // A frame with only a time makes no key, so even the largest clip built here leaves
            // the tracks empty.
            for (size_t f = 0; f < frames; ++f) bytes.insert(bytes.end(), {0x81, 0xa4, 't', 'i', 'm', 'e', 0x00});
        }
        return bytes;
    };
    // One more nested array than the limit, each holding the next, around a single number. The
    // data is complete, so its depth is all there is to refuse.
    Bytes deep(zq::limits::kMaxPackedDepth + 1, 0x91);
    deep.push_back(0x01);
    Bytes cut = clip(1, 2);
    // Takes away the last frame's time value, a single byte, so the counts declared earlier
    // promise more than the file holds.
    cut.pop_back();
    constexpr size_t kFrames = zq::limits::kMaxAnimationFrames;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;
    };
    // The frame limit applies to the whole clip: each of the two nodes holds half of it plus one,
    // and only their sum is over. The oversized node list has no frames, so the frame limit cannot
    // be what refuses it.
    const Case cases[] = {
        {"nested arrays", deep, "nesting too deep"},
        {"a map of one entry and no more bytes", {0x81}, "a count larger than the file"},
        {"frames cut short", cut, "a count larger than the file"},
        {"a reserved type byte", {0xc1}, "bytes that are not packed data"},
        {"a nil", {0xc0}, "no packed object"},
        {"one node too many", clip(zq::limits::kMaxAnimationNodes + 1, 0), "too many nodes"},
        {"one frame too many over two nodes", clip(2, kFrames / 2 + 1), "too many frames"},
        {"a frame as a number", {0x81, 0xa5, 'n', 'o', 'd', 'e', 's', 0x91, 0x82, 0xa4, 'n', 'a', 'm', 'e', 0xa1, 'n',
                                 0xa6, 'f', 'r', 'a', 'm', 'e', 's', 0x91, 0x01},
         "a value of the wrong kind"},
    };
    for (const Case& c : cases) {
        Animation3DData data;
        std::string why;
        EXPECT_FALSE(read(c.bytes, false, data, why)) << c.what;
        // The whole text is compared, so rewording a reason in the reader means changing it here
        // too.
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_TRUE(data.translationKeys.empty() && data.rotationKeys.empty() && data.scaleKeys.empty()) << c.what;
    }
    // At the limits a clip still loads.
    Animation3DData data;
    std::string why;
    EXPECT_TRUE(read(clip(2, kFrames / 2), false, data, why)) << why;
    EXPECT_TRUE(read(clip(zq::limits::kMaxAnimationNodes, 0), false, data, why)) << why;
}

// Clips of keyframe-animation models in a game folder of their own.
class AnimationModelTest : public ::testing::Test {
protected:
    // Clip paths are relative, so the process moves into the test's own folder. The cache is a
    // singleton that outlives a test, and it is emptied so that no clip from an earlier test
    // answers for a file here.
    void SetUp() override {
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        ::mkdir("data", 0755);
        ::mkdir("data/animations", 0755);
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        zqSetLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    // The log sink captures this fixture and must be gone before the fixture is. The cache lets go
    // of its clips before the pool drops the references it still holds. The process returns to its
    // old folder last, before m_folder is destroyed.
    void TearDown() override {
        zqSetLogSink({});
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }
    // The id is set before the path is used, because the file name is made from it: id 3 gives
    // ZQModelKeyframeAnimation_ID3.pack_animation. The clip's own name is not part of the path.
    // "Duration" supplies the length that the loaded animation reports.
    std::shared_ptr<ZQModelKeyframeAnimation> model(int id, const std::string& name, const std::vector<uint8_t>& bytes) {
        auto clip = ZQModelKeyframeAnimation::create(name);
        clip->setId(id);
        clip->exactAttribute<ZQAttributeFloat>("Duration")->setValue(2.0f);
        m_folder.write(clip->filePath(), std::string(bytes.begin(), bytes.end()));
        return clip;
    }

    zqtest::TempFolder m_folder;
    // getcwd returns null when the path does not fit, and SetUp then stops before changing folder.
    char m_savedFolder[4096] = {};
    std::vector<std::string> m_log;
};

TEST_F(AnimationModelTest, AFileIsParsedOnceThenServedFromTheCache) {
    Writer writer;
    writer.nodes = {{"arm", {frame(0.0f, Floats{0, 0, 0}), frame(1.0f, Floats{1, 0, 0})}}};
    auto walk = model(3, "walk", writer.pack());
    ZQAnimation3D* first = ZQAnimation3D::create(walk, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getDuration(), 2.0f);
    // The cache key is the file path, a '#' and the clip's name. Comparing pointers shows that the
    // cache holds the very object that create returned.
    EXPECT_EQ(cocos2d::Animation3DCache::getInstance()->getAnimation("data/animations/ZQModelKeyframeAnimation_ID3.pack_animation#walk"), first);
    // The file is gone: only the cache can answer now.
    ASSERT_EQ(::unlink(walk->filePath().c_str()), 0);
    EXPECT_EQ(ZQAnimation3D::create(walk, true), first);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(AnimationModelTest, MissingAndDamagedFilesGiveNoClipAndOneLine) {
    // Built without model(), which would write a file. The id is still needed, because the log
    // line names the path made from it.
    auto missing = ZQModelKeyframeAnimation::create("gone");
    missing->setId(8);
    struct Case {
        std::shared_ptr<ZQModelKeyframeAnimation> clip;
        const char* line;
    };
    const Case cases[] = {
        {model(4, "bad", {0x80}),
         "Animation data/animations/ZQModelKeyframeAnimation_ID4.pack_animation refused: the top level is an empty map"},
        {missing, "Animation data/animations/ZQModelKeyframeAnimation_ID8.pack_animation: the file cannot be read"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(ZQAnimation3D::create(c.clip, false), nullptr);
        // Asserts rather than expects, as m_log[0] may only be read when there is a line.
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0], c.line);
    }
    // A failed load leaves no entry behind, so the cache cannot later hand out a clip for either
    // file.
    EXPECT_EQ(cocos2d::Animation3DCache::getInstance()->size(), 0u);
}

}  // namespace
