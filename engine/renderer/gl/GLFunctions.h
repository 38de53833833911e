#pragma once

#include <string>

namespace cocos2d {

// Where a GL function's address comes from: the window's GL library, asked by name
// (SDL_GL_GetProcAddress), or a stand-in in tests. Null means the library has no such function.
using GLFunctionLookup = void* (*)(const char* name);

// Fills GLEW's pointers for the OpenGL functions this player calls, and only those. GLEW's
// own start asks the driver for every function of every extension the context names, some
// thousands of lookups that cost 5-7 ms of every start for functions never called. Needs
// the context current. Returns the name of the first function the lookup could not give,
// or an empty string once all are there.
std::string loadGLFunctions(GLFunctionLookup lookup);

}  // namespace cocos2d
