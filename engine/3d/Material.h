#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class GLProgramState;

// How a pass draws besides its program: depth test and write, face culling and blending.
struct StateBlock {
    bool depthTest = true;
    bool depthWrite = true;
    bool cullFace = true;
    BlendFunc blend = BlendFunc::DISABLE;

    void setDepthTest(bool on) { depthTest = on; }
    void setDepthWrite(bool on) { depthWrite = on; }
    void setCullFace(bool on) { cullFace = on; }
    void setBlendFunc(const BlendFunc& b) { blend = b; }
};

// One drawing of a mesh: a program with its uniforms (retained) and its state block.
class Pass {
public:
    explicit Pass(GLProgramState* state);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    GLProgramState* getGLProgramState() const { return _state; }
    void setGLProgramState(GLProgramState* state);
    StateBlock& getStateBlock() { return _block; }
    const StateBlock& getStateBlock() const { return _block; }

private:
    GLProgramState* _state = nullptr;
    StateBlock _block;
};

// The passes a mesh is drawn with, in order.
class Technique {
public:
    ~Technique();
    const std::vector<Pass*>& getPasses() const { return _passes; }
    void addPass(Pass* pass) { _passes.push_back(pass); }

private:
    std::vector<Pass*> _passes;
};

// What a mesh is drawn with: one technique of passes.
class Material : public Ref {
public:
    // One pass with the given program state; null for a null state.
    static Material* createWithGLStateProgram(GLProgramState* state);
    // A material whose passes draw with clones of this one's program states and copies of
    // its state blocks: uniforms set on one no longer reach the other. Autoreleased.
    Material* clone() const;

    Technique* getTechnique() { return &_technique; }
    const Technique* getTechnique() const { return &_technique; }
    // The first pass's state block, or null.
    StateBlock* getStateBlock();

private:
    Material() = default;
    Technique _technique;
};

}  // namespace cocos2d
