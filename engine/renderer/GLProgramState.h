#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class GLProgram;
class Texture2D;

// A program with the values of its uniforms: what one drawing needs besides vertices.
// Values are kept by uniform name and sent on every apply (the program skips values it
// already holds). A name the program does not use is kept but sends nothing. Textures go on
// their own units, from unit 1 up in the order first set (unit 0 is the drawn texture),
// unless a unit is given. A callback runs on every apply, for values that change per use.
class GLProgramState : public Ref {
public:
    using UniformCallback = std::function<void(GLProgram* program, int location)>;

    // Null for a null or unusable program.
    static GLProgramState* create(GLProgram* program);
    // The one state shared by all users of the program: held by the program cache for a
    // program it holds by name, else only by those users (a new one once they are gone).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // A new state of the same program holding the same values (textures retained again),
    // so that the two can then differ; autoreleased.
    GLProgramState* clone() const;

    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformFloatv(const std::string& name, size_t count, const float* values);
    void setUniformVec3v(const std::string& name, size_t count, const Vec3* values);
    void setUniformTexture(const std::string& name, Texture2D* texture);
    void setUniformTexture(const std::string& name, Texture2D* texture, unsigned unit);
    void setUniformCallback(const std::string& name, const UniformCallback& callback);
    // The int value kept for the name, which the next apply sends; 0 when none was set.
    int getUniformInt(const std::string& name) const;

    // Uses the program, sets its built-in uniforms (the Director's projection with
    // `modelView`) and then every stored value.
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyUniforms();

private:
    struct Uniform {
        std::string name;
        int location = -1;
        UniformType type = UniformType::FLOAT;
        int count = 0;
        std::vector<float> floats;
        int intValue = 0;
        Texture2D* texture = nullptr;
        unsigned unit = 0;
        UniformCallback callback;
    };

    explicit GLProgramState(GLProgram* program);
    Uniform& uniform(const std::string& name);
    void setFloats(const std::string& name, UniformType type, const float* values, size_t floats, int count);

    GLProgram* _program;
    std::vector<Uniform> _uniforms;
    unsigned _nextTextureUnit = 1;
};

}  // namespace cocos2d
