/*
 * Builds GPU programs from shader text and sends them their uniforms through the render backend.
 * The calls go in order: initWithByteArrays compiles both stages, link joins them and frees the
 * shader objects, and updateUniforms then looks up the built-in locations; createWithByteArrays
 * runs the whole chain. The uniform setters funnel into setUniform, which compares the bytes with
 * those last sent to that location and skips repeats. A zero _program marks an object that is not
 * linked, and the methods that need a program test it first.
 */
#include "engine/renderer/GLProgram.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

// link() ties these six names to the VERTEX_ATTRIB_* locations; a shader that spells an attribute
// differently needs its own bindAttribLocation call.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";

// These spellings must match the declarations in kBuiltinDeclarations, or updateUniforms finds no
// location and the value is not sent.
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* const GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* const GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";

const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";

namespace {

// Indexes into _builtins, in the same order as the names array in updateUniforms. kBuiltinCount is
// 7, the size of _builtins in the header, so a new entry must grow all three together.
enum Builtin { kP, kMV, kMVP, kTime, kSinTime, kCosTime, kSampler0, kBuiltinCount };

// Matches the samplers CC_Texture0 to CC_Texture3 declared below; only the first also has a slot
// in _builtins.
constexpr int kSamplers = 4;

// Declared ahead of every shader: what desktop GLSL lacks and what the engine sets.
const char* const kBuiltinDeclarations =
    "#define lowp\n"
    "#define mediump\n"
    "#define highp\n"
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n";

// The source's own "#version" line (it must come first), or the default; and the rest.
std::pair<std::string, std::string> splitVersion(const std::string& source) {
    // Blank space before the version line is dropped: "\n#version 130\nvoid main..." gives
    // "#version 130\n" and "void main...".
    const size_t start = source.find_first_not_of(" \t\r\n");
    // An empty or all-blank source yields npos, and compare() would throw on that position, so it
    // is tested first.
    if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
        const size_t end = source.find('\n', start);
        // A source that is nothing but a version line gets a line break, so that the declarations
        // added after it start on their own line.
        if (end == std::string::npos) return {source.substr(start) + "\n", ""};
        return {source.substr(start, end - start + 1), source.substr(end + 1)};
    }
    return {"#version 120\n", source};
}

// "FOG;;GLOW" gives two lines, "#define FOG" and "#define GLOW"; empty names between or after
// separators are skipped.
std::string definesFrom(const std::string& names) {
    std::string out;
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ';');)
        if (!name.empty()) out += "#define " + name + "\n";
    return out;
}

}  // namespace

std::string GLProgram::stageText(const std::string& source, const std::string& compileTimeHeaders,
                                 const std::string& compileTimeDefines) {
    // The version has to stay in front of the declarations, and the caller's header comes before
    // the defines, so the header cannot test them with #ifdef. The line break after it keeps a
    // header without a final newline from running into the next line.
    auto [version, body] = splitVersion(source);
    // "#line" makes the compiler's messages count lines of the caller's source.
    return version + kBuiltinDeclarations + compileTimeHeaders + "\n" + definesFrom(compileTimeDefines) +
           "#line 1\n" + body;
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    return createWithByteArrays(vertexSource, fragmentSource, "", "");
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines) {
    // A new object starts with one reference. On success autorelease() hands it to the pool, so a
    // caller who keeps the program must retain it; on failure release() destroys it at once, along
    // with any shader it still holds.
    auto* program = new GLProgram();
    if (program->initWithByteArrays(vertexSource, fragmentSource, compileTimeHeaders, compileTimeDefines) &&
        program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    program->release();
    return nullptr;
}

// The program shares ownership of the backend it was made on, so its destructor can still delete
// its GPU objects there after the Director has moved to another backend.
GLProgram::GLProgram() : _backend(Director::getInstance()->getRenderer()->getBackend()) {
    // Zero is a valid uniform location, so "absent" has to be -1.
    for (int& location : _builtins) location = -1;
}

GLProgram::~GLProgram() {
    // After link() there are no shaders left to free; this serves a program that was compiled but
    // not linked.
    releaseShaders();
    if (_program) _backend->deleteProgram(_program);
}

void GLProgram::releaseShaders() {
    if (_vertexShader) _backend->deleteShader(_vertexShader);
    if (_fragmentShader) _backend->deleteShader(_fragmentShader);
    // Zeroing the handles makes a second call harmless and makes link() refuse to run until the
    // next successful compile.
    _vertexShader = _fragmentShader = 0;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    return initWithByteArrays(vertexSource, fragmentSource, "", "");
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource,
                                   const std::string& compileTimeHeaders, const std::string& compileTimeDefines) {
    // Initialising again discards the previous program. Names given to bindAttribLocation are kept
    // and apply to the next link as well.
    releaseShaders();
    if (_program) {
        _backend->deleteProgram(_program);
        _program = 0;
    }
    // Locations and sent values belong to the old program. Left in place, they could direct a
    // value to the wrong uniform or suppress one the new program has not received.
    _locations.clear();
    _sent.clear();
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    const bool vertexBuilt =
        compileStage(ShaderStage::VERTEX, vertexSource, compileTimeHeaders, compileTimeDefines, &_vertexShader);
    const bool fragmentBuilt =
        compileStage(ShaderStage::FRAGMENT, fragmentSource, compileTimeHeaders, compileTimeDefines, &_fragmentShader);
    if (vertexBuilt && fragmentBuilt) return true;
    // One stage may have compiled while the other failed; its shader is freed here.
    releaseShaders();
    return false;
}

bool GLProgram::compileStage(ShaderStage stage, const char* source, const std::string& headers,
                             const std::string& defines, uint32_t* shader) {
    const char* stageName = stage == ShaderStage::VERTEX ? "vertex" : "fragment";
    // The null test has to come before stageText, which takes a std::string, and a std::string
    // cannot be built from null.
    if (!source || !*source) {
        zqLog("[GLProgram] the %s shader has no source", stageName);
        return false;
    }
    std::string log;
    *shader = _backend->compileShader(stage, stageText(source, headers, defines), &log);
    if (*shader) return true;
    zqLog("[GLProgram] the %s shader does not compile: %s", stageName, log.c_str());
    return false;
}

// Binding a name again replaces its index. The list is read only by link(), so a later call has no
// effect on a program already linked.
void GLProgram::bindAttribLocation(const std::string& name, uint32_t index) {
    for (auto& attribute : _attributes) {
        if (attribute.first == name) {
            attribute.second = index;
            return;
        }
    }
    _attributes.emplace_back(name, index);
}

bool GLProgram::link() {
    if (!_vertexShader || !_fragmentShader) {
        zqLog("[GLProgram] nothing to link: a shader did not compile");
        return false;
    }
    std::vector<std::pair<std::string, uint32_t>> attributes = {
        {ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},   {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
        {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD}, {ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL},
        {ATTRIBUTE_NAME_BLEND_WEIGHT, VERTEX_ATTRIB_BLEND_WEIGHT}, {ATTRIBUTE_NAME_BLEND_INDEX, VERTEX_ATTRIB_BLEND_INDEX},
    };
    // The caller's bindings win over the standard ones: "a_color" bound to 5 replaces location 1,
    // while an unlisted name is appended.
    for (const auto& extra : _attributes) {
        bool replaced = false;
        for (auto& standard : attributes) {
            if (standard.first == extra.first) {
                standard.second = extra.second;
                replaced = true;
            }
        }
        if (!replaced) attributes.push_back(extra);
    }
    std::string log;
    _program = _backend->linkProgram(_vertexShader, _fragmentShader, attributes, &log);
    // The shaders go whether or not the link worked, so linking again needs initWithByteArrays
    // first.
    releaseShaders();
    if (!_program) {
        zqLog("[GLProgram] the program does not link: %s", log.c_str());
        return false;
    }
    updateUniforms();
    return true;
}

void GLProgram::updateUniforms() {
    if (!_program) return;
    // Same order as the Builtin enum, because the loop below stores each location under its index
    // here.
    const char* names[kBuiltinCount] = {UNIFORM_NAME_P_MATRIX, UNIFORM_NAME_MV_MATRIX, UNIFORM_NAME_MVP_MATRIX,
                                        UNIFORM_NAME_TIME,     UNIFORM_NAME_SIN_TIME,  UNIFORM_NAME_COS_TIME,
                                        UNIFORM_NAME_SAMPLER0};
    for (int i = 0; i < kBuiltinCount; ++i) _builtins[i] = getUniformLocation(names[i]);
    // A GL sampler reads unit 0 until told otherwise, so without this all four would sample the
    // same texture. Samplers the shader does not use have location -1, which setUniform ignores.
    for (int unit = 0; unit < kSamplers; ++unit)
        setUniformLocationWith1i(getUniformLocation("CC_Texture" + std::to_string(unit)), unit);
}

void GLProgram::use() {
    if (_program) _backend->useProgram(_program);
}

int GLProgram::getUniformLocation(const std::string& name) {
    // The -1 for an unlinked program is not cached; otherwise the name would stay missing after a
    // later link.
    if (!_program) return -1;
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    const int location = _backend->getUniformLocation(_program, name);
    // A missing name is cached as -1 too, so the backend is asked once per name and program.
    _locations.emplace(name, location);
    return location;
}

// Every uniform value of this class passes through here. The skip relies on _sent matching what
// the program holds, so a value written to the program by another route would leave the record
// stale and a needed update could be dropped.
void GLProgram::setUniform(int location, UniformType type, const void* values, int count, size_t bytes) {
    if (!_program || location < 0 || count <= 0 || !values) return;
    std::string& last = _sent[location];
    // A location not yet sent to has an empty record, so its size differs and even a first value
    // of zero goes out.
    if (last.size() == bytes && std::memcmp(last.data(), values, bytes) == 0) return;
    last.assign(static_cast<const char*>(values), bytes);
    _backend->setUniform(_program, location, type, values, count);
}

void GLProgram::setUniformLocationWith1i(int location, int i1) {
    setUniform(location, UniformType::INT, &i1, 1, sizeof(int));
}

void GLProgram::setUniformLocationWith1f(int location, float f1) {
    setUniform(location, UniformType::FLOAT, &f1, 1, sizeof(float));
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    const float v[2] = {f1, f2};
    setUniform(location, UniformType::VEC2, v, 1, sizeof(v));
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    const float v[3] = {f1, f2, f3};
    setUniform(location, UniformType::VEC3, v, 1, sizeof(v));
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    const float v[4] = {f1, f2, f3, f4};
    setUniform(location, UniformType::VEC4, v, 1, sizeof(v));
}

void GLProgram::setUniformLocationWith1fv(int location, const float* values, int count) {
    // A negative count cast to size_t would become enormous; max() turns it into 0 bytes, and
    // setUniform then rejects the count itself.
    setUniform(location, UniformType::FLOAT, values, count, sizeof(float) * static_cast<size_t>(std::max(count, 0)));
}

void GLProgram::setUniformLocationWith2fv(int location, const float* values, int count) {
    // count is in vectors, not floats: 3 vectors are 6 floats, or 24 bytes.
    setUniform(location, UniformType::VEC2, values, count, 2 * sizeof(float) * static_cast<size_t>(std::max(count, 0)));
}

void GLProgram::setUniformLocationWith3fv(int location, const float* values, int count) {
    setUniform(location, UniformType::VEC3, values, count, 3 * sizeof(float) * static_cast<size_t>(std::max(count, 0)));
}

void GLProgram::setUniformLocationWith4fv(int location, const float* values, int count) {
    setUniform(location, UniformType::VEC4, values, count, 4 * sizeof(float) * static_cast<size_t>(std::max(count, 0)));
}

// Each matrix is 16 floats, so 2 matrices compare and send 128 bytes.
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrices, int count) {
    setUniform(location, UniformType::MAT4, matrices, count,
               16 * sizeof(float) * static_cast<size_t>(std::max(count, 0)));
}

void GLProgram::setUniformLocationWith1iv(int location, const int* values, int count) {
    setUniform(location, UniformType::INT, values, count, sizeof(int) * static_cast<size_t>(std::max(count, 0)));
}

void GLProgram::setUniformsForBuiltins() {
    const Director* director = Director::getInstance();
    setBuiltinMatrices(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION),
                       director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

// The given matrix is used for this call only; the Director's model-view stack is not touched.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    setBuiltinMatrices(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), modelView);
}

void GLProgram::setBuiltinMatrices(const Mat4& projection, const Mat4& modelView) {
    if (!_program) return;
    if (_builtins[kP] >= 0) setUniformLocationWithMatrix4fv(_builtins[kP], projection.m, 1);
    if (_builtins[kMV] >= 0) setUniformLocationWithMatrix4fv(_builtins[kMV], modelView.m, 1);
    // The product is worked out only for shaders that use it. Projection stands on the left, so a
    // vertex is transformed by the model-view first.
    if (_builtins[kMVP] >= 0) {
        Mat4 mvp;
        Mat4::multiply(projection, modelView, &mvp);
        setUniformLocationWithMatrix4fv(_builtins[kMVP], mvp.m, 1);
    }
    // One used time uniform is enough to enter; the setters ignore the others, whose location is
    // -1.
    if (_builtins[kTime] >= 0 || _builtins[kSinTime] >= 0 || _builtins[kCosTime] >= 0) {
        const float t = static_cast<float>(Director::getInstance()->getTotalTime());
        // At t = 8 this sends (0.8, 8, 16, 32).
        setUniformLocationWith4f(_builtins[kTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
        // The sines and cosines use their own divisors, not the components of CC_Time: at t = 8
        // they are taken of 1, 2, 4 and 8 radians.
        setUniformLocationWith4f(_builtins[kSinTime], std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f),
                                 std::sin(t));
        setUniformLocationWith4f(_builtins[kCosTime], std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f),
                                 std::cos(t));
    }
}

}  // namespace cocos2d
