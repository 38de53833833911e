/*
 * Reports the vendor and renderer names of the current GL context, or an empty description when
 * there is none.
 */
#include "engine/renderer/GLInfo.h"

#include <GL/glew.h>
#include <SDL.h>

namespace cocos2d {

namespace {
std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // A null result cannot become a std::string.
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

GLDescription getGLDescription() {
    if (!SDL_GL_GetCurrentContext()) return {};
    return {glString(GL_VENDOR), glString(GL_RENDERER)};
}

}  // namespace cocos2d
