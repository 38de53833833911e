/*
 * Keeps linked programs by name, and for each at most one shared GLProgramState, holding one
 * reference per entry. Lookups and additions first call followBackend, which empties both maps
 * when the Director's backend has changed, so a program from an old backend is not returned.
 * Built-in programs are compiled when first asked for. A shared state lasts while its program is
 * held under at least one name.
 */
#include "engine/renderer/GLProgramCache.h"

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ccShaders.h"

namespace cocos2d {

namespace {

GLProgramCache* s_instance = nullptr;

struct BuiltinSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// The shader names are pointers to literals set by constant initialisation, so they are ready when
// this table is filled at startup.
const BuiltinSource kBuiltins[] = {
    {GLProgram::SHADER_NAME_POSITION_COLOR, ccPositionTexture_uColor_vert, ccPositionTexture_uColor_frag},
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, ccPosition_uColor_vert, ccPosition_uColor_frag},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_instance) s_instance = new GLProgramCache();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

GLProgramCache::~GLProgramCache() { removeAllPrograms(); }

void GLProgramCache::removeAllPrograms() {
    // Only the cache's references are dropped; programs and states that others have retained live
    // on.
    for (auto& entry : _sharedStates) entry.second->release();
    _sharedStates.clear();
    for (auto& entry : _programs) entry.second->release();
    _programs.clear();
}

void GLProgramCache::followBackend() {
    const std::shared_ptr<RenderBackend>& current = Director::getInstance()->getRenderer()->getBackend();
    // Holding the old backend in _backend keeps its address from being reused, so equal pointers
    // really mean the same backend.
    if (current == _backend) return;
    removeAllPrograms();
    _backend = current;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    followBackend();
    auto it = _programs.find(key);
    if (it != _programs.end()) return it->second;
    return buildBuiltin(key);
}

GLProgram* GLProgramCache::buildBuiltin(const std::string& key) {
    for (const BuiltinSource& builtin : kBuiltins) {
        if (key != builtin.name) continue;
        GLProgram* program = GLProgram::createWithByteArrays(builtin.vertex, builtin.fragment);
        if (!program) {
            zqLog("[GLProgramCache] the built-in program %s does not build", builtin.name);
            return nullptr;
        }
        // createWithByteArrays returns an autoreleased program; without this reference the map
        // would point at a freed object once the pool empties.
        program->retain();
        _programs.emplace(key, program);
        return program;
    }
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    followBackend();
    if (!program || !program->isLinked()) {
        zqLog("[GLProgramCache] program %s is not usable and is not kept", key.c_str());
        return;
    }
    // Retained before the old entry is released, so adding a program again under its own name
    // cannot destroy it: the count goes up by one and back down.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        GLProgram* replaced = it->second;
        it->second = program;
        // Tested after the entry has been overwritten, so a program still held under another name,
        // or just added again, keeps its shared state.
        if (!holdsByName(replaced)) forgetSharedState(replaced);
        replaced->release();
    } else {
        _programs.emplace(key, program);
    }
}

bool GLProgramCache::holdsByName(const GLProgram* program) const {
    // The map is keyed by name, so finding a program means scanning the values. Null is not
    // stored, hence not found.
    for (const auto& entry : _programs)
        if (entry.second == program) return true;
    return false;
}

// A program replaced under its name is no longer the cache's to share: its users keep the
// state they hold, and it goes with them.
void GLProgramCache::forgetSharedState(GLProgram* program) {
    auto it = _sharedStates.find(program);
    if (it == _sharedStates.end()) return;
    it->second->release();
    _sharedStates.erase(it);
}

GLProgramState* GLProgramCache::getSharedState(GLProgram* program) {
    followBackend();
    if (!holdsByName(program)) return nullptr;
    auto it = _sharedStates.find(program);
    if (it != _sharedStates.end()) return it->second;
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return nullptr;
    // This reference keeps the state, and the state in turn retains the program that serves as its
    // key.
    state->retain();
    _sharedStates.emplace(program, state);
    return state;
}

}  // namespace cocos2d
