/*
 * Manages who owns what a mesh is drawn with: a material holds its technique by value, the
 * technique deletes its passes, and a pass holds one reference to its program state.
 */
#include "engine/3d/Material.h"

#include "engine/renderer/GLProgramState.h"

namespace cocos2d {

Pass::Pass(GLProgramState* state) { setGLProgramState(state); }

Pass::~Pass() {
    if (_state) _state->release();
}

void Pass::setGLProgramState(GLProgramState* state) {
    // Retain comes first so that setting the state already held cannot free it in between.
    if (state) state->retain();
    if (_state) _state->release();
    _state = state;
}

Technique::~Technique() {
    for (Pass* pass : _passes) delete pass;
}

Material* Material::createWithGLStateProgram(GLProgramState* state) {
    if (!state) return nullptr;
    auto* material = new Material();
    material->_technique.addPass(new Pass(state));
    material->autorelease();
    return material;
}

Material* Material::clone() const {
    auto* material = new Material();
    for (const Pass* pass : _technique.getPasses()) {
        GLProgramState* state = pass->getGLProgramState();
        // A pass without a state stays without one in the copy.
        auto* copy = new Pass(state ? state->clone() : nullptr);
        copy->getStateBlock() = pass->getStateBlock();
        material->_technique.addPass(copy);
    }
    material->autorelease();
    return material;
}

StateBlock* Material::getStateBlock() {
    const auto& passes = _technique.getPasses();
    return passes.empty() ? nullptr : &passes.front()->getStateBlock();
}

}  // namespace cocos2d
