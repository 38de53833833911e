#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

class GLProgramState;

// A GPU program built from source text.
//
// Every source gets a header first: its own "#version" line (or "#version 120" when it has
// none, the form that accepts shaders written for GL ES 2), precision words that desktop GL
// lacks, the caller's compile-time header and defines, and the built-in uniforms below, so a
// shader uses CC_MVPMatrix or CC_Texture0 without declaring them. The standard attribute
// names are bound to their fixed locations at link; bindAttribLocation adds others.
//
// A program whose shaders do not compile or whose link fails logs why and stays unusable:
// use() and the uniform setters do nothing, isLinked() is false, the program cache refuses
// it and a sprite given it keeps its default program. Callers fall back.
class GLProgram : public Ref {
public:
    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;
    static const char* const ATTRIBUTE_NAME_NORMAL;
    static const char* const ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* const ATTRIBUTE_NAME_BLEND_INDEX;
    enum VertexAttrib : uint32_t {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
        VERTEX_ATTRIB_NORMAL = 6,
        VERTEX_ATTRIB_BLEND_WEIGHT = 7,
        VERTEX_ATTRIB_BLEND_INDEX = 8,
    };

    // Built-in uniforms, set by setUniformsForBuiltins: projection, model-view and their
    // product; time in seconds as (t / 10, t, 2t, 4t) and its sines and cosines; samplers
    // 0..3 read texture units 0..3.
    static const char* const UNIFORM_NAME_P_MATRIX;
    static const char* const UNIFORM_NAME_MV_MATRIX;
    static const char* const UNIFORM_NAME_MVP_MATRIX;
    static const char* const UNIFORM_NAME_TIME;
    static const char* const UNIFORM_NAME_SIN_TIME;
    static const char* const UNIFORM_NAME_COS_TIME;
    static const char* const UNIFORM_NAME_SAMPLER0;

    // Names of the built-in programs in GLProgramCache.
    // Position and texture coordinate; colour = texture unit 0 x uniform "u_color".
    static const char* const SHADER_NAME_POSITION_COLOR;
    // Position only; colour = uniform "u_color".
    static const char* const SHADER_NAME_POSITION_U_COLOR;

    // Compiled and linked; null (with a log line) when either fails.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines);

    // The whole text the compiler gets for one stage's source: the header described above,
    // then the source.
    static std::string stageText(const std::string& source, const std::string& compileTimeHeaders,
                                 const std::string& compileTimeDefines);

    GLProgram();
    ~GLProgram() override;

    // Compiles both shaders; link() makes the program. compileTimeDefines: names separated
    // by ';', each becomes "#define NAME".
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource,
                            const std::string& compileTimeHeaders, const std::string& compileTimeDefines);
    // Before link().
    void bindAttribLocation(const std::string& name, uint32_t index);
    bool link();
    // Finds the built-in uniforms and points the samplers at their units.
    void updateUniforms();
    void use();
    bool isLinked() const { return _program != 0; }
    uint32_t getProgram() const { return _program; }

    // -1 for a name the linked program does not use.
    int getUniformLocation(const std::string& name);
    int getUniformLocationForName(const char* name) { return getUniformLocation(name); }

    // Each sends its value only when it differs from what this program last received at
    // that location.
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith1fv(int location, const float* values, int count);
    void setUniformLocationWith2fv(int location, const float* values, int count);
    void setUniformLocationWith3fv(int location, const float* values, int count);
    void setUniformLocationWith4fv(int location, const float* values, int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrices, int count);
    void setUniformLocationWith1iv(int location, const int* values, int count);

    // Built-ins from the Director's current projection and model-view matrices.
    void setUniformsForBuiltins();
    // Built-ins with the Director's projection and the given model-view.
    void setUniformsForBuiltins(const Mat4& modelView);
    void setBuiltinMatrices(const Mat4& projection, const Mat4& modelView);

private:
    bool compileStage(ShaderStage stage, const char* source, const std::string& headers, const std::string& defines,
                      uint32_t* shader);
    void setUniform(int location, UniformType type, const void* values, int count, size_t bytes);
    void releaseShaders();

    std::shared_ptr<RenderBackend> _backend;
    uint32_t _vertexShader = 0, _fragmentShader = 0;
    uint32_t _program = 0;
    std::vector<std::pair<std::string, uint32_t>> _attributes;
    std::unordered_map<std::string, int> _locations;
    // Bytes last sent per location.
    std::unordered_map<int, std::string> _sent;
    int _builtins[7];  // P, MV, MVP, time, sin time, cos time, sampler 0 (first of four)
    // The state its users share while the program cache does not hold it by name. Not
    // retained: the state holds the program, and it goes with its last user.
    GLProgramState* _sharedState = nullptr;
    friend class GLProgramState;
};

}  // namespace cocos2d
