#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace cocos2d {

class GLProgram;
class GLProgramState;
class RenderBackend;

// Programs by name, each held by one reference: the built-in ones (GLProgram::SHADER_NAME_*)
// made on first use, and those callers add. Programs belong to the render backend they were
// built on: when the director's backend changes (a new window, or none), the cache forgets
// them all and builds the built-in ones again on the next request.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Null for an unknown name, or a built-in program that did not build (logged once).
    GLProgram* getGLProgram(const std::string& key);
    // Refuses (with a log line) a program that is null or not linked: a failed program is
    // never handed out. Replaces an earlier program of that name.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeAllPrograms();

    // The program state shared by every user of a program the cache holds by name, kept as
    // long as the program; null for any other program (see GLProgramState).
    GLProgramState* getSharedState(GLProgram* program);

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    void followBackend();
    GLProgram* buildBuiltin(const std::string& key);
    bool holdsByName(const GLProgram* program) const;
    void forgetSharedState(GLProgram* program);

    std::shared_ptr<RenderBackend> _backend;
    std::unordered_map<std::string, GLProgram*> _programs;
    std::unordered_map<GLProgram*, GLProgramState*> _sharedStates;
};

}  // namespace cocos2d
