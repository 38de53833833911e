// Trails and flags as the player sees them: each carried by a unit that drives itself
// (linked to it as the sample game does), on a headless field whose render backend keeps
// every streamed draw with the model-view matrix and the colour in force. A trail lays its
// ribbon along the way its holder went, from the holder on, narrowing towards the tail; its
// tail drifts sideways and waves; it fades with its opacity and stops drawing when its
// holder dies. A flag is a straight band when the air is still, waves when it is not, and
// moves with its holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TextureCache.h"
#include "game2d/ZQPObjectAssetFlag.h"
#include "game2d/ZQPObjectAssetTrail.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectFlag.h"
#include "schema/ZQModelObjectTrail.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/engine/RecordingBackend.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

// One streamed draw: its vertices and what was in force for it.
struct StreamDraw {
    cocos2d::PrimitiveType mode;
    std::vector<Vec2> vertices;
    cocos2d::Mat4 modelView;
    float color[4];
    // Where a vertex lands in the world.
    Vec2 inWorld(const Vec2& vertex) const {
        cocos2d::Vec3 p(vertex.x, vertex.y, 0.0f);
        modelView.transformPoint(&p);
        return Vec2(p.x, p.y);
    }
};

// Keeps the streamed draws of the last frame, with the uniforms the programs hold.
class StreamRecorder : public zqtest::RecordingBackend {
public:
    int getUniformLocation(ProgramHandle, const std::string& name) override {
        auto found = m_locations.find(name);
        if (found != m_locations.end()) return found->second;
        const int location = static_cast<int>(m_locations.size()) + 1;
        m_locations.emplace(name, location);
        return location;
    }
    void useProgram(ProgramHandle program) override { m_program = program; }
    void setUniform(ProgramHandle program, int location, cocos2d::UniformType, const void* values, int count) override {
        if (location == locationOf(cocos2d::GLProgram::UNIFORM_NAME_MV_MATRIX) && count == 1)
            m_values[{program, location}].assign(static_cast<const float*>(values), static_cast<const float*>(values) + 16);
        else if (location == locationOf("u_color") && count == 1)
            m_values[{program, location}].assign(static_cast<const float*>(values), static_cast<const float*>(values) + 4);
    }
    void beginFrame(const cocos2d::Rect& viewport, const cocos2d::Color4F& clear) override {
        RecordingBackend::beginFrame(viewport, clear);
        streams.clear();
    }
    void drawStream(cocos2d::PrimitiveType mode, const cocos2d::StreamAttribute* attributes, size_t attributeCount,
                    size_t vertexCount) override {
        RecordingBackend::drawStream(mode, attributes, attributeCount, vertexCount);
        StreamDraw draw{mode, {}, cocos2d::Mat4(), {0, 0, 0, 0}};
        for (size_t a = 0; a < attributeCount; ++a) {
            if (attributes[a].location != cocos2d::GLProgram::VERTEX_ATTRIB_POSITION) continue;
            for (size_t v = 0; v < vertexCount; ++v)
                draw.vertices.emplace_back(attributes[a].data[2 * v], attributes[a].data[2 * v + 1]);
        }
        const std::vector<float>& matrix = m_values[{m_program, locationOf(cocos2d::GLProgram::UNIFORM_NAME_MV_MATRIX)}];
        if (matrix.size() == 16) draw.modelView = cocos2d::Mat4(matrix.data());
        const std::vector<float>& color = m_values[{m_program, locationOf("u_color")}];
        if (color.size() == 4) std::copy(color.begin(), color.end(), draw.color);
        streams.push_back(std::move(draw));
    }
    // The textured strips drawn in the last frame.
    std::vector<StreamDraw> strips() const {
        std::vector<StreamDraw> found;
        for (const StreamDraw& draw : streams)
            if (draw.mode == cocos2d::PrimitiveType::TRIANGLE_STRIP) found.push_back(draw);
        return found;
    }

    std::vector<StreamDraw> streams;

private:
    int locationOf(const std::string& name) const {
        auto found = m_locations.find(name);
        return found == m_locations.end() ? -1 : found->second;
    }

    std::map<std::string, int> m_locations;
    std::map<std::pair<ProgramHandle, int>, std::vector<float>> m_values;
    ProgramHandle m_program = 0;
};

// The two vertices of a strip's column and what they span.
struct Column {
    Vec2 middle;
    float width;
};
std::vector<Column> columnsOf(const StreamDraw& strip) {
    std::vector<Column> columns;
    for (size_t i = 0; i + 1 < strip.vertices.size(); i += 2)
        columns.push_back({(strip.vertices[i] + strip.vertices[i + 1]) * 0.5f, strip.vertices[i].distance(strip.vertices[i + 1])});
    return columns;
}

// A still world (the camera does not move) with units that carry a ribbon each.
class ZQRibbonDrawsTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        // Before any program or texture is made, so that they all belong to it.
        backend = std::make_shared<StreamRecorder>();
        director->getRenderer()->setBackend(backend);
        holdStill(*world);
        addGroundAndCharacter(standingStill());
        holderLook = world::obstacleAsset("Holder", cocos2d::Size(20.0f, 20.0f), world::animation("Holder Look"));
        // A death that lasts a while, so that a dying holder stays on the field.
        auto falls = world::animation("Holder Falls");
        falls->setLoop(false);
        falls->setDuration(2.0f);
        world::set<ZQAttributeAnimation>(*holderLook, "Defeated Animation", falls);
    }
    // A plain white picture, known to the texture cache.
    static std::shared_ptr<ZQModelSpriteContainer> whitePicture(const std::string& name) {
        auto picture = world::picture(name, cocos2d::Size(8, 8));
        std::vector<uint8_t> white(8 * 8 * 4, 255);
        auto* image = new cocos2d::Image();
        image->initWithRawData(white.data(), 8, 8);
        cocos2d::TextureCache::sharedTextureCache()->addImage(image, picture->frames().front()->filePath());
        image->release();
        return picture;
    }
    // A unit driving itself at `velocity` (m/s), carrying `ribbon` placed on it, up in the air.
    std::shared_ptr<ZQModelObjectAssetUnit> carry(const std::shared_ptr<ZQModelObject>& ribbon, const Vec2& at,
                                                 const Vec2& velocity) {
        world::UnitKind kind;
        kind.collisionType = "kNoCollision";
        kind.linearVelocity = velocity;
        auto holder = world::unitObject(holderLook, at, Vec2(1, 1), kind);
        world::set<ZQAttributeSprite>(*ribbon, "Texture", whitePicture(ribbon->name() + " Texture"));
        initial->addChild(holder, true);
        initial->addChild(ribbon, true);
        initial->addChild(world::linker(holder, ribbon, 0.0f, 0.0f, false), true);
        return holder;
    }
    template <class Object>
    Object* made(const std::shared_ptr<ZQModel>& model) const {
        // Carried objects hang below their holder.
        std::vector<cocos2d::Node*> nodes(field->cameraNode()->getChildren().begin(), field->cameraNode()->getChildren().end());
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (auto* object = dynamic_cast<Object*>(nodes[i]); object && object->getTag() == model->id()) return object;
            for (cocos2d::Node* child : nodes[i]->getChildren()) nodes.push_back(child);
        }
        return nullptr;
    }
    std::shared_ptr<ZQModelObjectTrail> trailModel(float speed, float waveHeight) {
        auto trail = ZQModelObjectTrail::create("Wake");
        world::set<ZQAttributeFloat>(*trail, "Length", 400.0f);  // a sample every 10 units
        world::set<ZQAttributeFloat>(*trail, "Start Width", 20.0f);
        world::set<ZQAttributeFloat>(*trail, "End Width", 4.0f);
        world::set<ZQAttributeFloat>(*trail, "Speed", speed);
        world::set<ZQAttributeFloat>(*trail, "Wave Height", waveHeight);
        return trail;
    }

    std::shared_ptr<StreamRecorder> backend;
    std::shared_ptr<ZQModelAssetObstacle> holderLook;
};

// A trail in still air lies on the way its holder went: its head is the holder, on the
// screen too, and its samples follow one segment apart behind it. The drawn ribbon is
// "Start Width" wide on either side at the head and narrows towards the tail.
TEST_F(ZQRibbonDrawsTest, ATrailLiesAlongTheWayItsHolderWentAndNarrowsTowardsItsTail) {
    auto trail = trailModel(0.0f, 0.0f);
    const Vec2 start(200.0f, 250.0f);
    trail->setPosition(start);
    auto holderModel = carry(trail, start, Vec2(3.0f, 0.0f));  // 96 units a second to the right
    ASSERT_NE(playWorld(), nullptr);
    runFrames(90);
    auto* holder = made<ZQPObjectAssetUnit>(holderModel);
    auto* ribbon = made<ZQPObjectAssetTrail>(trail);
    ASSERT_TRUE(holder && ribbon);
    ASSERT_GT(holder->getPositionX(), start.x + 100.0f) << "the holder went on";

    const Vec2 head = ribbon->sample(0);
    EXPECT_NEAR(head.x, holder->getPositionX(), 2.0f);
    EXPECT_NEAR(head.y, holder->getPositionY(), 1e-3f);
    ASSERT_GE(ribbon->sampleCount(), 10);
    for (int i = 1; i < ribbon->sampleCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ribbon->sample(i).y, start.y, 1e-3f) << "on the way the holder went";
        EXPECT_LT(ribbon->sample(i).x, ribbon->sample(i - 1).x);
        EXPECT_GE(ribbon->sample(i).x, start.x - 1e-3f);
        if (i > 1) {
            EXPECT_NEAR(ribbon->sample(i - 1).x - ribbon->sample(i).x, 10.0f, 1.0f) << "a segment apart";
        }
    }

    const std::vector<StreamDraw> strips = backend->strips();
    ASSERT_EQ(strips.size(), 1u);
    const std::vector<Column> columns = columnsOf(strips[0]);
    ASSERT_EQ(static_cast<int>(columns.size()), ribbon->sampleCount() - 1);
    const Vec2 holderOnScreen = holder->convertToWorldSpace(Vec2::ZERO);
    const Vec2 headOnScreen = strips[0].inWorld(columns[0].middle);
    EXPECT_NEAR(headOnScreen.x, holderOnScreen.x, 2.0f) << "the ribbon starts at the holder";
    EXPECT_NEAR(headOnScreen.y, holderOnScreen.y, 1e-2f);
    EXPECT_NEAR(columns[0].width, 2.0f * 20.0f, 1.0f);
    for (size_t i = 1; i < columns.size(); ++i) {
        EXPECT_LT(columns[i].width, columns[i - 1].width) << i;
        EXPECT_GT(columns[i].width, 2.0f * 4.0f) << i;
        EXPECT_NEAR(columns[i].middle.x, ribbon->sample(static_cast<int>(i)).x, 1e-3f) << i;
    }
}

// The tail leaves the way the holder went only as the trail says: "Speed" drifts it along
// the trail's x axis (older samples further), "Wave Height" ripples it across.
TEST_F(ZQRibbonDrawsTest, ATrailsTailDriftsSidewaysWithItsSpeedAndRipplesWithItsWaves) {
    struct Case {
        const char* what;
        float speed, waveHeight;
        Vec2 velocity;
        float leastOffPath, mostOffPath;  // across the way, over the tail's samples
        bool driftsRight;
    };
    const Case cases[] = {
        {"still air", 0.0f, 0.0f, Vec2(0.0f, 3.0f), 0.0f, 1e-3f, false},
        {"a drift of about a unit a frame", 60.0f, 0.0f, Vec2(0.0f, 3.0f), 5.0f, 200.0f, true},
        {"waves", 0.0f, 100.0f, Vec2(3.0f, 0.0f), 1.0f, 400.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto trail = trailModel(c.speed, c.waveHeight);
        const Vec2 start(200.0f, 250.0f);
        trail->setPosition(start);
        carry(trail, start, c.velocity);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(60);
        auto* ribbon = made<ZQPObjectAssetTrail>(trail);
        ASSERT_NE(ribbon, nullptr);
        ASSERT_GE(ribbon->sampleCount(), 5);
        // Across the way: x for a way upwards, y for a way to the right.
        const bool upwards = c.velocity.y != 0.0f;
        float most = 0.0f, previous = 0.0f;
        bool growing = true;
        for (int i = 1; i < ribbon->sampleCount(); ++i) {
            const float off = upwards ? ribbon->sample(i).x - start.x : ribbon->sample(i).y - start.y;
            most = std::max(most, std::fabs(off));
            if (c.driftsRight) {
                EXPECT_GE(off, 0.0f) << "drifts to the trail's right, sample " << i;
            }
            growing = growing && off >= previous - 1e-3f;
            previous = off;
        }
        EXPECT_GE(most, c.leastOffPath);
        EXPECT_LE(most, c.mostOffPath);
        if (c.driftsRight) {
            EXPECT_TRUE(growing) << "older samples drifted further";
        }
    }
}

// A trail draws at its model's opacity times its own alpha, and stops drawing as soon as
// its holder dies, while the holder still shows its death.
TEST_F(ZQRibbonDrawsTest, ATrailFadesWithItsAlphaAndEndsWithItsHolder) {
    auto trail = trailModel(0.0f, 0.0f);
    world::set<ZQAttributeFloat>(*trail, "Opacity", 0.6f);
    const Vec2 start(200.0f, 250.0f);
    trail->setPosition(start);
    auto holderModel = carry(trail, start, Vec2(3.0f, 0.0f));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(30);
    auto* holder = made<ZQPObjectAssetUnit>(holderModel);
    auto* ribbon = made<ZQPObjectAssetTrail>(trail);
    ASSERT_TRUE(holder && ribbon);
    ribbon->setAlpha(0.5f);
    runFrames(1);
    const std::vector<StreamDraw> strips = backend->strips();
    ASSERT_EQ(strips.size(), 1u);
    for (float channel : strips[0].color) EXPECT_NEAR(channel, 0.3f, 1e-5f);

    holder->setState(kZQPObjectStateDying);
    runFrames(2);
    ASSERT_EQ(made<ZQPObjectAssetUnit>(holderModel), holder) << "the holder shows its death";
    EXPECT_EQ(holder->state(), kZQPObjectStateDying);
    EXPECT_TRUE(backend->strips().empty()) << "the trail went with its holder";
}

// A flag is a band of 20 columns along its "Length" (the last at 19/20 of it), "Start
// Width" high on either side at the mast narrowing to "End Width": straight in still air.
// With waves its mast end stays put while the rest moves, and moves on as time passes.
TEST_F(ZQRibbonDrawsTest, AFlagIsAStraightBandInStillAirAndWavesInTheWind) {
    struct Case {
        const char* what;
        float startWidth, endWidth, waveHeight;
    };
    const Case cases[] = {
        {"a still band", 50.0f, 50.0f, 0.0f},
        {"a still pennant", 50.0f, 10.0f, 0.0f},
        {"a waving band", 50.0f, 50.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto flag = ZQModelObjectFlag::create("Banner");
        world::set<ZQAttributeFloat>(*flag, "Length", 200.0f);
        world::set<ZQAttributeFloat>(*flag, "Start Width", c.startWidth);
        world::set<ZQAttributeFloat>(*flag, "End Width", c.endWidth);
        world::set<ZQAttributeFloat>(*flag, "Wave Height", c.waveHeight);
        flag->setPosition(Vec2(200.0f, 250.0f));
        carry(flag, Vec2(200.0f, 250.0f), Vec2(0.0f, 0.0f));
        ASSERT_NE(playWorld(), nullptr);
        runFrames(2);
        ASSERT_EQ(backend->strips().size(), 1u);
        const std::vector<Column> before = columnsOf(backend->strips()[0]);
        ASSERT_EQ(before.size(), 20u);
        EXPECT_FLOAT_EQ(before.front().middle.x, 0.0f);
        EXPECT_FLOAT_EQ(before.back().middle.x, 190.0f);
        EXPECT_FLOAT_EQ(before.front().middle.y, 0.0f) << "the mast end never moves";
        EXPECT_FLOAT_EQ(before.front().width, 2.0f * c.startWidth);
        float mostOff = 0.0f;
        for (size_t i = 1; i < before.size(); ++i) {
            EXPECT_NEAR(before[i].middle.x - before[i - 1].middle.x, 10.0f, 1e-3f);
            if (c.startWidth == c.endWidth) {
                EXPECT_FLOAT_EQ(before[i].width, 2.0f * c.startWidth);
            } else {
                EXPECT_LT(before[i].width, before[i - 1].width);
            }
            EXPECT_GT(before[i].width, 2.0f * c.endWidth - 1e-3f);
            mostOff = std::max(mostOff, std::fabs(before[i].middle.y));
            EXPECT_LE(std::fabs(before[i].middle.y), c.waveHeight * static_cast<float>(i) / 20.0f + 1e-3f)
                << "the further from the mast, the more it may move";
        }
        runFrames(30);
        ASSERT_EQ(backend->strips().size(), 1u);
        const std::vector<Column> after = columnsOf(backend->strips()[0]);
        float moved = 0.0f;
        for (size_t i = 0; i < after.size(); ++i) moved = std::max(moved, std::fabs(after[i].middle.y - before[i].middle.y));
        if (c.waveHeight == 0.0f) {
            EXPECT_EQ(mostOff, 0.0f);
            EXPECT_EQ(moved, 0.0f);
        } else {
            EXPECT_GT(mostOff, 1.0f) << "it waves";
            EXPECT_GT(moved, 1.0f) << "and the wave goes on";
            EXPECT_EQ(after.front().middle.y, 0.0f);
        }
    }
}

// A flag carried by a moving holder goes along with it: on the screen it keeps its place
// beside the holder, at its model's opacity times its alpha.
TEST_F(ZQRibbonDrawsTest, AFlagMovesWithItsHolder) {
    auto flag = ZQModelObjectFlag::create("Banner");
    world::set<ZQAttributeFloat>(*flag, "Opacity", 0.8f);
    flag->setPosition(Vec2(230.0f, 270.0f));
    auto holderModel = carry(flag, Vec2(200.0f, 250.0f), Vec2(3.0f, 1.0f));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(1);
    auto* holder = made<ZQPObjectAssetUnit>(holderModel);
    ASSERT_NE(holder, nullptr);
    const Vec2 firstHolder = holder->convertToWorldSpace(Vec2::ZERO);
    for (int frame = 0; frame < 3; ++frame) {
        runFrames(20);
        SCOPED_TRACE(frame);
        const std::vector<StreamDraw> strips = backend->strips();
        ASSERT_EQ(strips.size(), 1u);
        const StreamDraw& strip = strips[0];
        const Vec2 holderOnScreen = holder->convertToWorldSpace(Vec2::ZERO);
        const Vec2 mast = strip.inWorld(columnsOf(strip).front().middle);
        EXPECT_NEAR(mast.x - holderOnScreen.x, 30.0f, 1e-2f);
        EXPECT_NEAR(mast.y - holderOnScreen.y, 20.0f, 1e-2f);
        for (float channel : strip.color) EXPECT_NEAR(channel, 0.8f, 1e-5f);
    }
    EXPECT_GT(holder->convertToWorldSpace(Vec2::ZERO).x, firstHolder.x + 50.0f) << "the holder went on";
}

}  // namespace
