/*
 * Turns a kind of 3D program, with its alpha-test and skin variants, into a cocos2d program state
 * ready to draw with. A request maps the kind to a pair of source paths, loads both texts with
 * their includes resolved, puts compile-time defines in a header and builds the program. Material,
 * ground and post-effect programs are kept in the engine's cache by key, and each request gets a
 * fresh state on the shared program; the shadow map instead has one state held in a static.
 * Materials and ground then get fog, sun and shadow uniforms, some read once and some through
 * callbacks that ask the scene again.
 */
#include "scene3d/ZQShaderFactory.h"

#include "common/ZQLog.h"
#include "engine/3d/MeshSkin.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQRenderTextureDepth.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderSources.h"
#include "scene3d/ZQShadowmapPass.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"

namespace {

constexpr const char* kIncludeDirective = "#pragma include ";
// Length of the directive with its trailing space; it must change together with the text above,
// since the name is cut out from this offset.
constexpr size_t kIncludeLength = 16;
// Deeper nesting is taken for an include cycle.
constexpr int kMaxIncludeDepth = 8;

// Returned by reference so that the setter can assign to it; an empty function means the built-in
// sources.
ZQShaderSourceReader& reader() {
    static ZQShaderSourceReader installed;
    return installed;
}

// An installed reader replaces the built-in sources entirely: a path it answers with empty text is
// not looked up there as well.
std::string readSource(const std::string& path) {
    if (reader()) return reader()(path);
    const std::string* source = zqBuiltInShaderSource(path);
    return source ? *source : std::string();
}

// The empty test comes first because front() on an empty string is undefined. Two dots are refused
// anywhere in the name, so "a..b" fails as well as "../a".
bool safeIncludeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' && name.front() != '\\';
}

// Expands depth first: an included text is fully resolved before it is spliced in. The top text
// has depth 0, so eight nested levels expand and a directive in the eighth keeps its line, which
// is what ends a file that includes itself.
std::string resolveIncludes(std::string text, int depth) {
    size_t p = text.find(kIncludeDirective);
    while (p != std::string::npos) {
        // Only a directive at the start of a line counts; one further along, such as after "//",
        // is left as text.
        if (p != 0 && text[p - 1] != '\n') {
            p = text.find(kIncludeDirective, p + 1);
            continue;
        }
        size_t end = text.find('\n', p);
        const size_t crlf = text.find("\r\n", p);
        if (crlf != std::string::npos && crlf < end) end = crlf;
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(p + kIncludeLength, end - p - kIncludeLength);
        std::string included;
        if (!safeIncludeName(name)) {
            zqLog("[ZQShaderFactory] include refused: '%s'", name.c_str());
        } else if (depth >= kMaxIncludeDepth) {
            zqLog("[ZQShaderFactory] includes nested too deep at '%s'", name.c_str());
        } else {
            included = readSource("shaders/" + name);
            if (!included.empty()) included = resolveIncludes(included, depth + 1);
        }
        // The directive stays in place, so the search has to move past p or it would find the same
        // line for ever.
        if (included.empty()) {
            p = text.find(kIncludeDirective, p + 1);
            continue;
        }
        text.replace(p, end - p, included);
        // Resumes behind the inserted text, which is already resolved. Scanning it again would
        // expand a line kept by the depth limit from a lower depth, and a cycle would then never
        // end.
        p = text.find(kIncludeDirective, p + included.size());
    }
    return text;
}

struct KindSources {
    const char* vertex;
    const char* fragment;
    const char* logName;  // null: the cache key
};

// Skinning changes only the vertex stage of the lit and unlit materials. The shadow-map kind is
// not listed, so callers must deal with it before they ask here.
bool sourcesOf(int kind, bool skin, KindSources* out) {
    const char* generic = skin ? "shaders/ZQGenericPosSkin.vsh" : "shaders/ZQGenericPos.vsh";
    switch (kind) {
        case kShaderMaterialDefault: *out = {generic, "shaders/ZQTextureShadow.fsh", nullptr}; return true;
        case kShaderMaterialUnlit: *out = {generic, "shaders/ZQTextureUnlitShadow.fsh", nullptr}; return true;
        case kShaderSimplePostEffect:
            *out = {"shaders/ZQTextureOverlay.vsh", "shaders/ZQTextureSimpleEffects.fsh", "SimplePostEffect"};
            return true;
        case kShaderGaussianBlurPostEffect:
            *out = {"shaders/ZQTextureOverlay.vsh", "shaders/ZQTextureGaussianBlur.fsh", "GaussianBlurPostEffect"};
            return true;
        case kShaderMaterialGround:
            *out = {"shaders/ZQTextureGround.vsh", "shaders/ZQTextureGround.fsh", "Ground"};
            return true;
        default: return false;
    }
}

cocos2d::GLProgram* buildProgram(const ZQShaderSources& sources) {
    return cocos2d::GLProgram::createWithByteArrays(sources.vertex.c_str(), sources.fragment.c_str(), sources.header,
                                                    "");
}

// A reference to the pointer itself, so the caller can fill it on first success; it stays null
// after a failed build, and the next request tries again.
cocos2d::GLProgramState*& shadowmapState() {
    static cocos2d::GLProgramState* state = nullptr;
    return state;
}

// The callbacks hold the scene as a raw pointer, so the state must not be used for drawing after
// the scene is gone.
void setSceneUniforms(cocos2d::GLProgramState* state, int kind, ZQScreenScene3D* scene) {
    const bool full = kind != kShaderMaterialUnlit;
    if (!scene) {
        if (full) state->setUniformInt("fogEnabled", 0);
        state->setUniformVec3("eyePosition", cocos2d::Vec3());
        // The sampler gets its own unit even without a map: GL does not allow samplers of
        // different types, such as sampler2DShadow and sampler2D, to use one unit in the same
        // draw.
        state->setUniformTexture("shadowMapTexture", nullptr, ZQRenderTextureDepth::kShadowMapUnit);
        state->setUniformInt("hasShadowmapTexture", 0);
        return;
    }
    const auto& model = scene->sceneModel();
    state->setUniformInt("fogEnabled", model && model->isFogEnabled() ? 1 : 0);
    // The distances are copied now, so a later change in the model does not reach states already
    // made, while the fog colour below follows the scene.
    if (full && model) {
        state->setUniformFloat("fogStartDistance", model->fogStartDistance());
        state->setUniformFloat("fogEndDistance", model->fogEndDistance());
    }
    state->setUniformCallback("fogColor", [scene](cocos2d::GLProgram* program, int location) {
        const cocos2d::Color4F& c = scene->backgroundColor();
        program->setUniformLocationWith4f(location, c.r, c.g, c.b, c.a);
    });
    state->setUniformCallback("eyePosition", [scene](cocos2d::GLProgram* program, int location) {
        const cocos2d::Vec3 eye = scene->eyePosition();
        program->setUniformLocationWith3f(location, eye.x, eye.y, eye.z);
    });
    // Without a sun there are no sun values: those uniforms stay unset (zero), so there is
    // neither ambient light nor shadow.
    if (ZQEntityLightSunCc* sun = scene->sun()) {
        const auto& sunModel = sun->sunModel();
        // The model's ambient colour runs from 0 to 255 and the shader wants 0 to 1: 51 becomes
        // 0.2.
        const cocos2d::Color4F& ambient = sunModel->ambientColor();
        state->setUniformVec3("lightAmbientColor",
                              cocos2d::Vec3(ambient.r / 255.0f, ambient.g / 255.0f, ambient.b / 255.0f));
        state->setUniformFloat("shadowFarPlane", sunModel->shadowDistance());
        state->setUniformFloat("shadowIntensity", sunModel->shadowIntensity());
        // Asked of the scene on every use: the sun may have gone, or another come, since
        // the material was made.
        state->setUniformCallback("worldToLightViewportTexCoord",
                                  [scene](cocos2d::GLProgram* program, int location) {
                                      const ZQEntityLightSunCc* present = scene->sun();
                                      // With a zero matrix the shadow coordinate's w is 0, which
                                      // zqShadow takes as fully lit.
                                      const cocos2d::Mat4 matrix =
                                          present ? present->lightMatrix() : cocos2d::Mat4::ZERO;
                                      program->setUniformLocationWithMatrix4fv(location, matrix.m, 1);
                                  });
    }
    if (ZQShadowmapPass* pass = scene->shadowPass()) {
        ZQRenderTextureDepth* target = pass->depthTarget();
        state->setUniformCallback("shadowMapTexture", [target](cocos2d::GLProgram* program, int location) {
            target->bindShadowMapUniform(program, location);
        });
        // Asked at each use because the pass skips drawing while it has no light camera; 0 makes
        // zqShadow return 1.0 before it samples the map.
        state->setUniformCallback("hasShadowmapTexture", [target](cocos2d::GLProgram* program, int location) {
            program->setUniformLocationWith1i(location, target->isFresh() ? 1 : 0);
        });
    } else {
        state->setUniformTexture("shadowMapTexture", nullptr, ZQRenderTextureDepth::kShadowMapUnit);
        state->setUniformInt("hasShadowmapTexture", 0);
    }
}

}  // namespace

// Only the lit and unlit keys carry the variant, because the built-in sources of the other kinds
// test neither the alpha-test nor the bone define. With both flags the lit key is
// "MaterialDefaultAlphaTestSkin".
std::string zqShaderCacheKey(int kind, bool alphaTest, bool skin) {
    const std::string variant = std::string(alphaTest ? "AlphaTest" : "") + (skin ? "Skin" : "");
    switch (kind) {
        case kShaderMaterialDefault: return "MaterialDefault" + variant;
        case kShaderMaterialUnlit: return "MaterialUnlit" + variant;
        case kShaderSimplePostEffect: return "SimplePostEffect";
        case kShaderGaussianBlurPostEffect: return "GaussianBlurPostEffect";
        case kShaderMaterialGround: return "MaterialGround";
        default: return "";
    }
}

// The paths start as the shadow map's and are overwritten for any other kind. True means the kind
// is known, not that its texts were found: a missing file gives an empty string. On false, out is
// left untouched.
bool zqShaderSources(int kind, bool alphaTest, bool skin, ZQShaderSources* out) {
    KindSources paths{"shaders/ZQShadowmap.vsh", "shaders/ZQShadowmap.fsh", nullptr};
    if (kind != kShaderShadowmap && !sourcesOf(kind, skin, &paths)) return false;
    out->header.clear();
    if (isPcfShadowSupported()) out->header += "#define ZQ_PCF_SHADOWS\n";
    if (alphaTest) out->header += "#define ZQ_ALPHA_TEST\n";
    // Sizes the palette array in the skinned vertex shader, three vec4 rows per bone, so a limit
    // of 50 would give 150 rows.
    if (skin) out->header += "#define ZQ_MAX_SKIN_BONES " + std::to_string(cocos2d::MeshSkin::kMaxProgramBones) + "\n";
    out->vertex = loadShaderSource(paths.vertex);
    out->fragment = loadShaderSource(paths.fragment);
    return true;
}

cocos2d::GLProgramState* createShaderProgramState(int kind, ZQScreenScene3D* scene, bool alphaTest, bool skin) {
    // The flags matter only to the call that builds this state; later calls get the same object
    // whatever they pass, so a uniform set on it is shared by all its users.
    if (kind == kShaderShadowmap) {
        cocos2d::GLProgramState*& state = shadowmapState();
        if (state) return state;
        ZQShaderSources sources;
        zqShaderSources(kind, alphaTest, skin, &sources);
        cocos2d::GLProgram* program = buildProgram(sources);
        if (!program) {
            zqLog("[ZQShaderFactory] the shadow-map program does not build");
            return nullptr;
        }
        state = cocos2d::GLProgramState::getOrCreateWithGLProgram(program);
        // The static pointer needs a reference of its own, or a later call could return a state
        // already released.
        if (state) state->retain();
        return state;
    }

    KindSources paths{};
    if (!sourcesOf(kind, skin, &paths)) return nullptr;
    const std::string key = zqShaderCacheKey(kind, alphaTest, skin);
    cocos2d::GLProgramCache* cache = cocos2d::GLProgramCache::getInstance();
    cocos2d::GLProgram* program = cache->getGLProgram(key);
    if (!program) {
        zqLog("Compiling Shader for: %s", paths.logName ? paths.logName : key.c_str());
        ZQShaderSources sources;
        zqShaderSources(kind, alphaTest, skin, &sources);
        program = buildProgram(sources);
        if (!program) {
            // Not cached: the next request tries again, and callers draw without it.
            zqLog("[ZQShaderFactory] the program '%s' does not build", key.c_str());
            return nullptr;
        }
        cache->addGLProgram(program, key);
    }
    // A new state per request lets materials keep different uniform values while they share one
    // compiled program.
    cocos2d::GLProgramState* state = cocos2d::GLProgramState::create(program);
    if (!state) return nullptr;
    if (kind == kShaderMaterialDefault || kind == kShaderMaterialUnlit || kind == kShaderMaterialGround)
        setSceneUniforms(state, kind, scene);
    return state;
}

std::string loadShaderSource(const std::string& path) { return resolveIncludes(readSource(path), 0); }

// Affects only programs built from now on; those already cached, and the shadow-map state once
// made, keep the sources they were built from.
void setShaderSourceReader(ZQShaderSourceReader installed) { reader() = std::move(installed); }
