#include "engine/renderer/gl/GLFunctions.h"

#include <GL/glew.h>

namespace cocos2d {

// The functions of OpenGL 1.2 and later the renderer calls (those of 1.0 and 1.1 are the GL
// library's own symbols). GLEW names each as a macro for its pointer, so `name = ...` fills
// GLEW's pointer and a function missing here is a null call: add it with its first use.
#define ZQ_GL_FUNCTIONS(X)                                                                          \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer)                     \
    X(glBindFragDataLocation) X(glBindFramebuffer) X(glBindVertexArray) X(glBufferData)              \
    X(glBufferSubData) X(glCheckFramebufferStatus) X(glCompileShader) X(glCreateProgram)             \
    X(glCreateShader) X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram)                  \
    X(glDeleteShader) X(glDeleteVertexArrays) X(glDetachShader) X(glDisableVertexAttribArray)        \
    X(glEnableVertexAttribArray) X(glFramebufferTexture2D) X(glGenBuffers) X(glGenFramebuffers)      \
    X(glGenVertexArrays) X(glGenerateMipmap) X(glGetProgramInfoLog) X(glGetProgramiv)                \
    X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetUniformLocation) X(glLinkProgram)                  \
    X(glShaderSource) X(glUniform1fv) X(glUniform1i) X(glUniform1iv) X(glUniform2fv)                 \
    X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttrib4f)        \
    X(glVertexAttribPointer)

std::string loadGLFunctions(GLFunctionLookup lookup) {
#define ZQ_LOAD_GL_FUNCTION(name)                                  \
    name = reinterpret_cast<decltype(name)>(lookup(#name));        \
    if (!name) return #name;
    ZQ_GL_FUNCTIONS(ZQ_LOAD_GL_FUNCTION)
#undef ZQ_LOAD_GL_FUNCTION
    return {};
}

}  // namespace cocos2d
