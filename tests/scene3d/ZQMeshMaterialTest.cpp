// The 3D model component's material as the renderer draws it: for each mix of colour,
// blending option, texture transparency and alpha test, the blend and queue of the mesh's
// draw and the values its program is given ("opacityState", "diffuseColor",
// "alphaTestThreshold", and whether the program is the alpha-test variant); and the same
// values following the model's changes while the scene runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/null/NullRenderBackend.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/support/ZQPackedMeshWriter.h"

namespace {

using cocos2d::BlendFunc;
using cocos2d::Vec4;

// A headless backend that keeps what a GL driver would be told about mesh draws: every
// uniform value a program is given, by name, and for each mesh draw its blend, whether it
// writes depth (the opaque queue does, the transparent one does not), the values of its
// program at that moment, and whether its fragment stage was built for the alpha test.
class MaterialRecordingBackend : public cocos2d::NullRenderBackend {
public:
    struct Draw {
        BlendFunc blend;
        bool depthWrite;
        bool alphaTested;
        std::map<std::string, std::vector<float>> values;
    };

    ShaderHandle compileShader(cocos2d::ShaderStage stage, const std::string& source, std::string* log) override {
        const ShaderHandle shader = NullRenderBackend::compileShader(stage, source, log);
        m_alphaTestShader[shader] = source.find("#define ZQ_ALPHA_TEST") != std::string::npos;
        return shader;
    }
    ProgramHandle linkProgram(ShaderHandle vertex, ShaderHandle fragment,
                              const std::vector<std::pair<std::string, uint32_t>>& attributes,
                              std::string* log) override {
        const ProgramHandle program = NullRenderBackend::linkProgram(vertex, fragment, attributes, log);
        m_alphaTestProgram[program] = m_alphaTestShader[fragment];
        return program;
    }
    int getUniformLocation(ProgramHandle program, const std::string& name) override {
        m_uniformNames.push_back({program, name});
        return static_cast<int>(m_uniformNames.size() - 1);
    }
    void useProgram(ProgramHandle program) override { m_current = program; }
    void setUniform(ProgramHandle program, int location, cocos2d::UniformType type, const void* values,
                    int count) override {
        const size_t perValue = type == cocos2d::UniformType::VEC2   ? 2
                                : type == cocos2d::UniformType::VEC3 ? 3
                                : type == cocos2d::UniformType::VEC4 ? 4
                                : type == cocos2d::UniformType::MAT4 ? 16
                                                                     : 1;
        std::vector<float> kept(perValue * static_cast<size_t>(count));
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = type == cocos2d::UniformType::INT ? static_cast<float>(static_cast<const int*>(values)[i])
                                                        : static_cast<const float*>(values)[i];
        m_values[program][m_uniformNames.at(static_cast<size_t>(location)).second] = kept;
    }
    BufferHandle createBuffer(const void*, size_t) override { return ++m_lastBuffer; }
    void beginFrame(const cocos2d::Rect&, const cocos2d::Color4F&) override { draws.clear(); }
    void drawMesh(const cocos2d::MeshDraw& draw) override {
        draws.push_back({draw.blend, draw.depthWrite, m_alphaTestProgram[m_current], m_values[m_current]});
    }

    std::vector<Draw> draws;

private:
    std::map<ShaderHandle, bool> m_alphaTestShader;
    std::map<ProgramHandle, bool> m_alphaTestProgram;
    std::vector<std::pair<ProgramHandle, std::string>> m_uniformNames;
    std::map<ProgramHandle, std::map<std::string, std::vector<float>>> m_values;
    ProgramHandle m_current = 0;
    BufferHandle m_lastBuffer = 0;
};

// The script fixture's world (a private game folder), drawn through the recording backend,
// with one more entity "Vase" in front of the camera whose asset carries the mesh component
// "Look" (material "kDefault", a packed box mesh).
class ZQMeshMaterialTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        std::filesystem::create_directories(folder.file("data/meshes"));
        backend = std::make_shared<MaterialRecordingBackend>();
        director->getRenderer()->setBackend(backend);
        look = ZQModelComponentAnimation3D::create("Look");
        auto mesh = ZQModelMesh::create("Box");
        mesh->setId(7001);
        mesh->stringAttribute("Extension")->setValue("pack_mesh");
        const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(1, 1, 1).pack();
        folder.write(mesh->filePath(), std::string(bytes.begin(), bytes.end()));
        ZQModelController::getInstance()->addModel(mesh);
        static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh);
        static_cast<ZQAttributeStringList*>(look->attribute("Material"))->setValue("kDefault", true);
        static_cast<ZQAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
        texture = ZQModelSpriteContainer::create("Leaves");
        ZQModelController::getInstance()->addModel(texture);
        place(nullptr, "Vase", cocos2d::Vec3(0, 0, -10))->asset()->addChild(look, true);
    }
    void TearDown() override {
        Scene3DScriptTest::TearDown();
        clearPackedMeshCache();
    }

    void setColor(const cocos2d::Color4F& color) {
        auto* attribute = static_cast<ZQAttributeColor*>(look->attribute("Color"));
        attribute->mutableValue() = color;
        attribute->valueChanged(ZQBaseAttribute::kValueChanged);
    }
    void setAlphaTest(bool on) { static_cast<ZQAttributeBool*>(look->attribute("Alpha Test"))->setValue(on); }
    void setThreshold(float threshold) {
        static_cast<ZQAttributeFloat*>(look->attribute("Alpha Test Threshold"))->setValue(threshold);
    }
    // The mesh's draw in the last frame (the material's, not a shadow's).
    std::optional<MaterialRecordingBackend::Draw> meshDraw() const {
        std::optional<MaterialRecordingBackend::Draw> found;
        for (const auto& draw : backend->draws)
            if (draw.values.count("diffuseColor")) found = draw;
        return found;
    }

    std::shared_ptr<MaterialRecordingBackend> backend;
    std::shared_ptr<ZQModelComponentAnimation3D> look;
    std::shared_ptr<ZQModelSpriteContainer> texture;
};

void expectValues(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << name << "[" << i << "]";
}

TEST_F(ZQMeshMaterialTest, ColourTextureAndAlphaTestDecideHowTheMeshIsBlendedAndWhatItsShaderIsGiven) {
    struct Case {
        const char* what;
        float alpha;  // of the colour (51, 102, 204)
        const char* blending;
        bool textureHasAlpha, alphaTest;
        // Expected:
        BlendFunc blend;
        bool transparent;
        float opacityState, diffuseAlpha;
        std::optional<float> alphaTestThreshold;
    } cases[] = {
        {"opaque colour", 255, "kAlphaPremultiplied", false, false, BlendFunc::DISABLE, false, 0, 255, {}},
        {"see-through colour, premultiplied", 127.5f, "kAlphaPremultiplied", false, false,
         BlendFunc::ALPHA_PREMULTIPLIED, true, 1, 0.5f, {}},
        {"see-through colour, non-premultiplied", 127.5f, "kAlphaNonPremultiplied", false, false,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 1, 0.5f, {}},
        {"see-through colour, additive", 127.5f, "kAdditive", false, false, BlendFunc::ADDITIVE, true, 1, 0.5f, {}},
        {"see-through colour, blending off", 127.5f, "kDisabled", false, false, BlendFunc::DISABLE, false, 0, 255,
         {}},
        {"a texture with alpha, alpha-tested", 255, "kAlphaPremultiplied", true, true, BlendFunc::DISABLE, false, 0,
         255, 0.3f * 255},
        {"a texture with alpha, no option chosen", 255, "", true, false, BlendFunc::ADDITIVE, true, 1, 1, {}},
        {"a texture with alpha, premultiplied", 255, "kAlphaPremultiplied", true, false,
         BlendFunc::ALPHA_PREMULTIPLIED, true, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        setColor(cocos2d::Color4F(51, 102, 204, c.alpha));
        static_cast<ZQAttributeStringList*>(look->attribute("Blending"))->setValue(c.blending, true);
        static_cast<ZQAttributeBool*>(texture->attribute("Has Alpha"))->setValue(c.textureHasAlpha, true);
        static_cast<ZQAttributeSprite*>(look->attribute("Texture"))->setValue(texture);
        setAlphaTest(c.alphaTest);
        setThreshold(0.3f);
        open();
        steps(1);
        const auto draw = meshDraw();
        ASSERT_TRUE(draw.has_value()) << "the mesh is drawn";
        EXPECT_EQ(draw->blend, c.blend);
        EXPECT_EQ(draw->depthWrite, !c.transparent) << "transparent meshes are drawn in the transparent queue";
        EXPECT_EQ(draw->alphaTested, c.alphaTest);
        expectValues(draw->values.at("opacityState"), {c.opacityState}, "opacityState");
        expectValues(draw->values.at("diffuseColor"), {0.2f, 0.4f, 0.8f, c.diffuseAlpha}, "diffuseColor");
        if (c.alphaTestThreshold) {
            ASSERT_TRUE(draw->values.count("alphaTestThreshold"));
            expectValues(draw->values.at("alphaTestThreshold"), {*c.alphaTestThreshold}, "alphaTestThreshold");
        }
    }
}

// Edited while the scene runs, colour and threshold reach the shader at the next frame, and
// switching the alpha test on draws the mesh with the alpha-test variant.
TEST_F(ZQMeshMaterialTest, ModelChangesReachTheShaderWhileTheSceneRuns) {
    static_cast<ZQAttributeStringList*>(look->attribute("Blending"))->setValue("kAlphaNonPremultiplied", true);
    static_cast<ZQAttributeBool*>(texture->attribute("Has Alpha"))->setValue(true, true);
    static_cast<ZQAttributeSprite*>(look->attribute("Texture"))->setValue(texture);
    open();
    steps(1);
    ASSERT_TRUE(meshDraw().has_value());
    EXPECT_EQ(meshDraw()->blend, BlendFunc::ALPHA_NON_PREMULTIPLIED) << "a texture with alpha blends";
    EXPECT_FALSE(meshDraw()->alphaTested);

    setAlphaTest(true);
    steps(1);
    ASSERT_TRUE(meshDraw().has_value());
    EXPECT_TRUE(meshDraw()->alphaTested);
    EXPECT_EQ(meshDraw()->blend, BlendFunc::DISABLE) << "alpha-tested instead of blended";
    expectValues(meshDraw()->values.at("alphaTestThreshold"), {0.5f * 255}, "the default threshold");

    // Each edit on its own: nothing after it sets the material again.
    setThreshold(0.8f);
    steps(1);
    expectValues(meshDraw()->values.at("alphaTestThreshold"), {0.8f * 255}, "alphaTestThreshold");
    setColor(cocos2d::Color4F(255, 0, 127.5f, 255));
    steps(1);
    expectValues(meshDraw()->values.at("diffuseColor"), {1, 0, 0.5f, 255}, "diffuseColor");
    expectValues(meshDraw()->values.at("alphaTestThreshold"), {0.8f * 255}, "alphaTestThreshold kept");

    setColor(cocos2d::Color4F(255, 0, 127.5f, 51));
    steps(1);
    EXPECT_EQ(meshDraw()->blend, BlendFunc::ALPHA_NON_PREMULTIPLIED) << "a see-through colour blends";
    EXPECT_FALSE(meshDraw()->depthWrite);
    expectValues(meshDraw()->values.at("diffuseColor"), {1, 0, 0.5f, 0.2f}, "diffuseColor");
    expectValues(meshDraw()->values.at("opacityState"), {1}, "opacityState");
}

}  // namespace
