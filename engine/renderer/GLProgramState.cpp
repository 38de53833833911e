/*
 * Records uniform values and textures by name and sends them to a GLProgram when a draw applies
 * them. The setters only store; apply() makes the program current, sends the built-in matrices and
 * then walks the recorded uniforms in the order they were first set. A state retains its program
 * and textures. getOrCreateWithGLProgram gives users of one program the same state, so a value set
 * by one shows for all; clone() gives a separate copy.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program || !program->isLinked()) return nullptr;
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program || !program->isLinked()) return nullptr;
    // The cache is asked first, so a program added to it by name after gaining a state of its own
    // gets a new one here, while earlier users keep theirs.
    if (GLProgramState* held = GLProgramCache::getInstance()->getSharedState(program)) return held;
    // A program its caller built for its own use (a mirror's shader, say) is shared by its
    // users only while they hold it: kept anywhere else, its state would keep the program and
    // its compiled code for the rest of the run, once for every screen that built one.
    if (!program->_sharedState) program->_sharedState = create(program);
    // The pointer is not retained by the program, so the caller must retain it before the
    // autorelease pool empties.
    return program->_sharedState;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    // An unknown name gives a null program, which becomes a null state.
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

GLProgramState::GLProgramState(GLProgram* program) : _program(program) { _program->retain(); }

// The copy takes over values, callbacks and textures but is not registered as the shared state, so
// changing it leaves other users alone.
GLProgramState* GLProgramState::clone() const {
    auto* copy = new GLProgramState(_program);
    copy->_uniforms = _uniforms;
    // The copied pointers need references of their own, since each state releases its textures
    // when destroyed.
    for (Uniform& u : copy->_uniforms)
        if (u.texture) u.texture->retain();
    // Carried over so that textures added to the copy do not take units already given out.
    copy->_nextTextureUnit = _nextTextureUnit;
    copy->autorelease();
    return copy;
}

GLProgramState::~GLProgramState() {
    for (Uniform& u : _uniforms)
        if (u.texture) u.texture->release();
    // Only the shared state clears the pointer; a clone leaves it alone. This has to precede the
    // release, which may destroy the program.
    if (_program->_sharedState == this) _program->_sharedState = nullptr;
    _program->release();
}

GLProgramState::Uniform& GLProgramState::uniform(const std::string& name) {
    for (Uniform& u : _uniforms)
        if (u.name == name) return u;
    _uniforms.emplace_back();
    Uniform& u = _uniforms.back();
    u.name = name;
    // The location is looked up once, when the name is first used. A name the program lacks is
    // still recorded, with -1.
    u.location = _program->getUniformLocation(name);
    return u;
}

// floats is the total number of floats and count the number of elements: two vec3 values are 6
// floats with count 2. The values are copied, so the caller's array need not outlive the call.
void GLProgramState::setFloats(const std::string& name, UniformType type, const float* values, size_t floats,
                               int count) {
    Uniform& u = uniform(name);
    u.type = type;
    u.count = count;
    u.floats.assign(values, values + floats);
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    Uniform& u = uniform(name);
    u.type = UniformType::INT;
    u.count = 1;
    u.intValue = value;
}

int GLProgramState::getUniformInt(const std::string& name) const {
    // An unknown name and a uniform of another type both give 0; a texture uniform gives its
    // texture unit.
    for (const Uniform& u : _uniforms)
        if (u.name == name && u.type == UniformType::INT) return u.intValue;
    return 0;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    setFloats(name, UniformType::FLOAT, &value, 1, 1);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    const float v[2] = {value.x, value.y};
    setFloats(name, UniformType::VEC2, v, 2, 1);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    const float v[3] = {value.x, value.y, value.z};
    setFloats(name, UniformType::VEC3, v, 3, 1);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    const float v[4] = {value.x, value.y, value.z, value.w};
    setFloats(name, UniformType::VEC4, v, 4, 1);
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    setFloats(name, UniformType::MAT4, value.m, 16, 1);
}

void GLProgramState::setUniformFloatv(const std::string& name, size_t count, const float* values) {
    setFloats(name, UniformType::FLOAT, values, count, static_cast<int>(count));
}

void GLProgramState::setUniformVec3v(const std::string& name, size_t count, const Vec3* values) {
    std::vector<float> flat;
    flat.reserve(count * 3);
    // Packed into 3 floats per vector, so the result does not depend on how Vec3 is laid out in
    // memory.
    for (size_t i = 0; i < count; ++i) flat.insert(flat.end(), {values[i].x, values[i].y, values[i].z});
    setFloats(name, UniformType::VEC3, flat.data(), flat.size(), static_cast<int>(count));
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform& u = uniform(name);
    // A uniform that already has a texture or a nonzero unit keeps its unit, so swapping textures
    // each frame does not use up new ones.
    const unsigned unit = u.texture || u.unit ? u.unit : _nextTextureUnit++;
    setUniformTexture(name, texture, unit);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture, unsigned unit) {
    Uniform& u = uniform(name);
    // Retain comes before release so that setting the same texture again cannot destroy it in
    // between.
    if (texture) texture->retain();
    if (u.texture) u.texture->release();
    u.texture = texture;
    u.unit = unit;
    u.type = UniformType::INT;
    u.count = 1;
    // A sampler uniform holds the unit number, not the texture, so it is sent as an int.
    u.intValue = static_cast<int>(unit);
}

void GLProgramState::setUniformCallback(const std::string& name, const UniformCallback& callback) {
    uniform(name).callback = callback;
}

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    _program->use();
    _program->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyUniforms() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (Uniform& u : _uniforms) {
        // A callback takes the place of the stored value and of the texture binding, and runs even
        // when the location is -1.
        if (u.callback) {
            u.callback(_program, u.location);
            continue;
        }
        // Binding comes before the location test, so a texture is bound to its unit even if the
        // program has no uniform of that name.
        if (u.texture) renderer->bindTexture(u.texture, u.unit);
        if (u.location < 0) continue;
        const float* f = u.floats.data();
        switch (u.type) {
            case UniformType::INT: _program->setUniformLocationWith1i(u.location, u.intValue); break;
            case UniformType::FLOAT: _program->setUniformLocationWith1fv(u.location, f, u.count); break;
            case UniformType::VEC2: _program->setUniformLocationWith2fv(u.location, f, u.count); break;
            case UniformType::VEC3: _program->setUniformLocationWith3fv(u.location, f, u.count); break;
            case UniformType::VEC4: _program->setUniformLocationWith4fv(u.location, f, u.count); break;
            case UniformType::MAT4: _program->setUniformLocationWithMatrix4fv(u.location, f, u.count); break;
        }
    }
}

}  // namespace cocos2d
