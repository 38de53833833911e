/*
 * Checks that the autorelease pool frees objects at the end of a frame and that the Base64 decoder
 * returns the right bytes or nothing. The pool tests hand each object a flag of their own, step
 * the engine with runFrames, then read the flag, so a deleted object is never touched.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "EngineTestSupport.h"
#include "engine/base/Base64.h"
#include "engine/base/PoolManager.h"

using namespace cocos2d;

namespace {

class Tracked : public Ref {
public:
    explicit Tracked(bool* deleted) : _deleted(deleted) {}
    ~Tracked() override { *_deleted = true; }

private:
    // Belongs to the test and must outlive the object, whose destructor writes to it.
    bool* _deleted;
};

using AutoreleaseTest = zqtest::HeadlessEngineTest;

}  // namespace

// Screens are handed over between frames: an autoreleased object must live until the end
// of the frame it was made in, and no longer unless someone retained it.
TEST_F(AutoreleaseTest, PoolDrainsOncePerFrame) {
    bool droppedDeleted = false, keptDeleted = false;
    auto* dropped = new Tracked(&droppedDeleted);
    dropped->autorelease();
    auto* kept = new Tracked(&keptDeleted);
    kept->autorelease();
    // The count goes from 1 to 2, so the pool's release leaves 1 and the test's own release below
    // deletes the object.
    kept->retain();

    EXPECT_FALSE(droppedDeleted);
    runFrames(1);
    EXPECT_TRUE(droppedDeleted);
    EXPECT_FALSE(keptDeleted);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_TRUE(keptDeleted);
}

TEST_F(AutoreleaseTest, ObjectAutoreleasedDuringAFrameSurvivesUntilItsEnd) {
    bool deleted = false;
    bool aliveInFrame = false;
    Tracked* made = nullptr;
    scene->schedule([&](float) {
        // The callback may run again in later frames, but only its first run makes an object.
        if (!made) {
            made = new Tracked(&deleted);
            made->autorelease();
        }
        aliveInFrame = !deleted;
    }, "make");
    runFrames(1);
    EXPECT_TRUE(aliveInFrame);
    EXPECT_TRUE(deleted);
}

TEST(Base64, DecodesTheKeyAndRejectsGarbage) {
    struct Case { const char* in; std::string out; };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TQ", "M"},
        {"TW\nFu", "Man"},
        {"T@Fu", ""},
        {"T", ""},
        {"", ""},
        {"TQ==TQ==", ""},
    };
    for (const Case& c : cases) {
        // Starts as a non-null marker, so the null check below proves that the decoder cleared it.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int n = base64Decode(reinterpret_cast<const unsigned char*>(c.in), static_cast<unsigned>(strlen(c.in)), &out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.out) << c.in;
        if (c.out.empty()) {
            EXPECT_EQ(out, nullptr) << c.in;
        }
        // The caller owns the decoded buffer; freeing null does nothing.
        free(out);
    }
    // The 88-character package key decodes to 64 bytes.
    std::string key(88, 'A');
    // 88 characters make 22 groups of 3 bytes, 66 in all, less one for each of the two padding
    // signs.
    key[86] = key[87] = '=';
    unsigned char* out = nullptr;
    EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>(key.data()), 88, &out), 64);
    free(out);
}
